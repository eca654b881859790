// The progress page on the virtual clock with the in-memory network and
// spooler: the states and their timing, the status log, the bytes of each
// delivery, and every way a run ends in JobFailure.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "netcfg/core/FinishDialog.h"
#include "netcfg/core/KRNCmds.h"
#include "netcfg/core/PortSelect.h"
#include "netcfg/core/ProgressDlg.h"
#include "platform/Process.h"
#include "support/Lines.h"
#include "support/QuillonWorld.h"

using netcfg::ProgressDlg;
using testsupport::readFile;

namespace {

// The bytes each delivery must carry: the framing that NicSetupJob puts around Commands, with the
// commands right after NIC_SETUP and a blank line before reboot, and the é of Commands arriving as
// the single byte \xe9.
const char* const Job =
    "!VMD_SETUP\r\nNIC_SETUP\r\nstore ifc 2 wlan ssid Caf\xe9\r\n\r\nreboot\r\nEND_NIC_SETUP\r\nVMD_END\r\n";
// Set straight into q.NicCommands after the finish page has loaded, because loading that page
// rebuilds the commands and would replace them.
const char* const Commands = "store ifc 2 wlan ssid Caf\u00e9\r\n";
// The address the TCP cases type on the port page; peer() looks up the in-memory printer at this
// address on port 9100.
const char* const Printer = "127.1.1.1";
// The three lines every JobFailure run ends its status log with; ProgressFailure also expects them
// joined by CRLF as the text of the last box.
const std::vector<std::string> Failure = {"... Error Detected. The command failed. Program unable to continue.",
                                          "... Please check the printer. Correct the error and try again.",
                                          "Program terminated!!!"};

// QuillonWorld plus scripted helper programs, a printer that drains the temporary queue after a
// set number of polls, and a record of every box and of the page's state when it appeared.
struct ProgressWorld : testsupport::QuillonWorld {
    // The counter is handed on to QuillonWorld; the midnight test starts it just below the 32-bit
    // wrap.
    explicit ProgressWorld(std::uint32_t counter = 1000) : QuillonWorld(counter) {
        // The printer-setup entry point and the starter on the in-memory spooler.
        processes.program("rundll32", [this](const std::string& line) {
            // Only a removal line, one holding " /dl ", changes the spooler; the install line
            // reaches the spooler only through the batch that tevask runs.
            if (line.find(" /dl ") != std::string::npos) spooler.deleteQueue("Quillon");
        });
        processes.program("tevask", [this](const std::string& line) {
            // The last word of the starter's command line is the batch path, as tevaskLine
            // expects.
            const auto words = platform::splitCommandLine(line);
            batch = readFile(words.back());
            // With installs false (QueueCannotBeMade) the batch is still read but no queue
            // appears.
            if (installs) spooler.addQueue(platform::QueueSpec{"Quillon", "parallel:/dev/lp0", "", "", ""});
        });
        // The printer takes the job after a number of polls of the queue.
        clock.onSleep = [this](std::uint32_t) {
            // Each virtual sleep with a job waiting counts printAfter down, and at zero the job
            // leaves. For example, printAfter 20 keeps the job through 20 polls. A negative start
            // counts away from zero, so the job never leaves.
            if (hasQueue() && !spooler.queue("Quillon").jobs.empty() && --printAfter == 0)
                spooler.queue("Quillon").jobs.clear();
        };
        messages.onShow = [this](const ui::MessageRequest& r) {
            // Times are kept in virtual ms since shownAt, so a box at the fourth 500 ms tick
            // records 2000.
            boxes.push_back(r.title);
            boxTimes.push_back(clock.elapsed() - shownAt);
            // The log is taken now, while the page is still loaded; a failing run unloads it after
            // its box, which is why page is kept as well.
            if (auto* p = q.ProgressDlgForm.loaded()) {
                log = testsupport::splitCrLf(p->StatusLog.text());
                page = p;
            }
        };
    }

    // Answers from the queue listing, so the sleep hook can ask before it calls
    // spooler.queue("Quillon").
    bool hasQueue() {
        for (const auto& name : spooler.queues().names)
            if (name == "Quillon") return true;
        return false;
    }
    // 'T' TCP/IP, 'F' file, 'L' parallel port.
    void choose(char output, const std::string& file = {}) {
        auto& p = q.PortSelectForm();
        if (output == 'T') {
            p.PortTCP.setValue(true);
            p.IPAddr.setText(Printer);
        } else if (output == 'F') {
            p.PortFile.setValue(true);
            p.FileName.setText(file);
        }
    }
    // Shows the page as the finish page does and runs it to its end.
    void run() {
        // The finish page rebuilds the commands when it loads.
        q.FinishDialogForm().show();
        // Hidden at once, so the finish page is loaded but not on screen while the progress page
        // runs.
        q.FinishDialogForm().hide();
        q.NicCommands = Commands;
        // Taken before the show, so boxTimes count from the moment the progress page appears.
        shownAt = clock.elapsed();
        q.ProgressDlgForm().show();
        pump.run();
    }
    // Command lines started since the port page listed the ports.
    std::vector<std::string> lines() const {
        // The port page lists ports through quenmora; dropping those starts leaves only the
        // removals and the starter the run itself made.
        std::vector<std::string> out;
        for (const auto& s : processes.starts)
            if (s.commandLine.find("quenmora") == std::string::npos) out.push_back(s.commandLine);
        return out;
    }
    std::string tevaskLine() const { return folder.str() + "/tevask " + folder.str() + "/quillon.bat"; }

    // The in-memory printer whose answer, acknowledges, hangsUp and received the tests set and
    // read.
    platform::MemoryNetwork::TcpPeer& peer() { return network.tcpPeer(Printer, 9100); }

    // Closes the read end of the FIFO that the FileIsAPipe case opened, if it did.
    ~ProgressWorld() {
        if (pipeReader >= 0) ::close(pipeReader);
    }

    // False makes the starter install no queue.
    bool installs = true;
    // Polls with a job waiting before the printer takes it; see the onSleep hook.
    int printAfter = 1;
    // -1 means no FIFO reader is open.
    int pipeReader = -1;
    // What the starter read from quillon.bat.
    std::string batch;
    // Virtual elapsed time when the progress page was shown; every entry of boxTimes is relative
    // to it.
    std::uint64_t shownAt = 0;
    std::vector<std::string> boxes;
    std::vector<std::uint64_t> boxTimes;
    std::vector<std::string> log;  // the status log when the last box was shown
    ProgressDlg* page = nullptr;   // the page that showed it, kept after its unload
};

const std::string Delete = "rundll32 printui.dll,PrintUIEntry /q /dl /n \"Quillon\"";
const std::string Install =
    "rundll32 printui.dll,PrintUIEntry /q /if /b \"Quillon\" /f %windir%\\inf\\ntprint.inf /r \"LPT1:\" /m \"Generic / "
    "Text Only\"";

TEST(ProgressRun, FileOutputWritesTheJobAndOneMoreLineEndWithoutAStatusWait) {
    ProgressWorld w;
    w.choose('F', w.work.file("nic.txt"));
    testsupport::writeFile(w.work.file("nic.txt"), "an earlier job\r\n");  // replaced, not added to
    w.run();
    EXPECT_EQ(readFile(w.work.file("nic.txt")), std::string(Job) + "\r\n");
    EXPECT_EQ(w.boxes, std::vector<std::string>{"Process Successful"});
    // Four ticks of the 500 ms timer, with no status wait on the file path.
    EXPECT_EQ(w.boxTimes[0], 2000u);  // four ticks
    EXPECT_EQ(w.log, (std::vector<std::string>{"Initializing ....", "Sending settings to file.", "Process complete."}));
    // Even a run with no temporary queue starts the removal three times.
    EXPECT_EQ(w.lines(), (std::vector<std::string>{Delete, Delete, Delete}));
    EXPECT_TRUE(w.q.SetupSent);
    EXPECT_TRUE(w.app.ended());
}

TEST(ProgressRun, TcpOutputSendsOnceOnTheSecondTickAndWaitsFifteenSeconds) {
    // The printer acknowledges the job at once, or only as the status wait
    // ends, after the wait's last look at the connection.
    for (const bool late : {false, true}) {
        // The success box must appear at the same time in both cases, so a late acknowledgement
        // must not stretch the wait.
        SCOPED_TRACE(late ? "acknowledged as the wait ends" : "acknowledged at once");
        ProgressWorld w;
        w.choose('T');
        w.peer().acknowledges = !late;
        w.clock.onSleep = [&w](std::uint32_t) {
            // From 16000 ms after the show, which is past the last look of the 15 s status wait
            // that starts on the second tick, the printer acknowledges.
            if (w.clock.elapsed() - w.shownAt >= 16000) w.peer().acknowledges = true;
        };
        w.run();
        EXPECT_EQ(w.peer().received, Job);
        EXPECT_EQ(w.boxes, std::vector<std::string>{"Process Successful"});
        ASSERT_FALSE(w.boxTimes.empty());
        // Trace: ticks at 500 and 1000, then the 15 s wait ends at 16000, then one more tick at
        // 16500; the extra 50 ms allows for pump steps of StepMs.
        EXPECT_GE(w.boxTimes[0], 16500u);  // ticks at 0.5 s and 1 s, the status wait, the last tick
        EXPECT_LE(w.boxTimes[0], 16550u);
        EXPECT_EQ(w.log, (std::vector<std::string>{"Initializing ....", "Sending settings to printer.",
                                                   "Rebooting printer to enable new settings.", "Process complete."}));
        int sends = 0;
        for (const auto& c : w.network.calls()) sends += c.starts_with("tcp send");
        // Only calls starting "tcp send" are counted, so each send the page started is counted
        // once; a tick firing during the wait would have sent again.
        EXPECT_EQ(sends, 1);  // no tick ran inside the status wait
        EXPECT_EQ(w.peer().closes, 1);
        EXPECT_EQ(w.lines(), (std::vector<std::string>{Delete, Delete, Delete}));
    }
}

TEST(ProgressRun, TcpConnectionThatComesLateCountsToFortyFirst) {
    ProgressWorld w;
    w.choose('T');
    w.peer().answer = platform::MemoryNetwork::TcpPeer::Answer::Silent;
    // The connection becomes possible 3 s in, but the page still counts its full forty ticks
    // before it moves on.
    w.pump.post([&] { w.peer().answer = platform::MemoryNetwork::TcpPeer::Answer::Accept; }, 3000);
    w.run();
    EXPECT_EQ(w.peer().received, Job);
    EXPECT_GE(w.boxTimes.at(0), 35500u);  // 40 ticks of counting, the status wait, two more ticks
    EXPECT_LE(w.boxTimes.at(0), 35550u);
    // Only two removals: the TCP path runs no starter and no batch.
    EXPECT_EQ(w.lines(), (std::vector<std::string>{Delete, Delete}));  // no preparation on this path
}

TEST(ProgressRun, LocalPortInstallsTheQueueSpoolsTheJobAndRemovesTheQueue) {
    ProgressWorld w;
    // Keeps the job in the queue for 20 polls, so the page must wait for the queue to empty before
    // it reports success.
    w.printAfter = 20;
    w.run();
    EXPECT_EQ(w.batch, Install + "\r\n");
    // A removal first, then the starter that installs through quillon.bat, then two removals after
    // the job.
    EXPECT_EQ(w.lines(), (std::vector<std::string>{Delete, w.tevaskLine(), Delete, Delete}));
    ASSERT_EQ(w.spooler.documents.size(), 1u);
    EXPECT_EQ(w.spooler.documents[0].queue, "Quillon");
    EXPECT_EQ(w.spooler.documents[0].name, "Quillon Command");
    // The spooled document is the job byte for byte, with no line end added as the file path adds
    // one.
    EXPECT_EQ(w.spooler.documents[0].bytes, Job);
    EXPECT_FALSE(w.hasQueue());
    EXPECT_EQ(w.boxes, std::vector<std::string>{"Process Successful"});
    EXPECT_EQ(w.log, (std::vector<std::string>{"Initializing ....", "Sending settings to printer.",
                                               "Rebooting printer to enable new settings.", "Process complete."}));
}

TEST(ProgressRun, TheTemporaryQueueIsWatchedFromBeforeTheSendUntilTheJobsEnd) {
    struct Case {
        const char* name;
        platform::SpoolResult watch;
        platform::JobOutcome outcome;
        const char* failure;  // why the debug log says it was not delivered; null: delivered
    };
    const auto refused = platform::SpoolResult::failed(platform::SpoolError::NotSupported);
    const Case cases[] = {
        {"watched, completed", {}, platform::JobOutcome::Completed, nullptr},
        {"watched, its end untold", {}, platform::JobOutcome::Failed, "the spooler's answer tells no end of it"},
        // Without a watch, the end of a job the spooler no longer knows is untold.
        {"not watched, no longer known", refused, platform::JobOutcome::Unknown,
         "the spooler no longer knows it and did not watch its queue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressWorld w;
        w.q.DebugMode = true;
        // The result of watchJobs; a failed result means the queue is not watched.
        w.spooler.watchResult = c.watch;
        // Fixes the id of the spooled job, so that outcomes can script what the spooler says about
        // job 40.
        w.spooler.nextJobId = 40;
        w.spooler.outcomes[40] = c.outcome;
        w.run();
        EXPECT_EQ(w.q.SetupSent, !c.failure);
        std::vector<std::string> watching;
        // The substring "atchJobs" matches both watchJobs and unwatchJobs, so the order of watch,
        // send, question and unwatch is checked together.
        for (const auto& call : w.spooler.calls)
            if (call.find("atchJobs") != std::string::npos || call.starts_with("startDocument") ||
                call.starts_with("jobOutcome"))
                watching.push_back(call);
        std::vector<std::string> expected = {"watchJobs Quillon", "startDocument Quillon Quillon Command",
                                             "jobOutcome Quillon 40"};
        // An unwatch follows only a watch that succeeded.
        if (c.watch.ok()) expected.push_back("unwatchJobs Quillon");
        EXPECT_EQ(watching, expected);
        const std::string log = readFile(w.folder.file("Log.txt"));
        // With DebugMode, Log.txt notes that an unlisted job counts as undelivered exactly when
        // the watch was refused.
        EXPECT_EQ(log.find("a job it no longer lists is not delivered") != std::string::npos, !c.watch.ok());
        if (c.failure) {
            EXPECT_NE(log.find(std::string("Job 40 of Quillon not delivered: ") + c.failure), std::string::npos);
        }
    }
}

// Each helper gets what is left of its tick's time on the print server as
// its deadline: the installation, what the removal before it left (a pump
// step and a poll); each tick has the whole time again.
TEST(ProgressRun, HelpersGetWhatIsLeftOfTheirTicksTimeAsTheirDeadline) {
    ProgressWorld w;
    // The deadlines are absolute steady_clock ms, so bounds taken in real time before and after
    // the run frame them.
    const auto before = std::chrono::steady_clock::now().time_since_epoch();
    w.run();
    const auto after = std::chrono::steady_clock::now().time_since_epoch();
    ASSERT_EQ(w.lines().size(), 4u);
    // The starter gets 110 ms less than a full 10000, the time the removal before it used of the
    // same tick; the removals in later ticks get the whole 10000 again.
    const std::chrono::milliseconds left[] = {std::chrono::milliseconds(10000), std::chrono::milliseconds(9890),
                                              std::chrono::milliseconds(10000), std::chrono::milliseconds(10000)};
    std::size_t helper = 0;
    for (const auto& start : w.processes.starts) {
        if (start.commandLine.find("quenmora") != std::string::npos) continue;
        // QUILL_SERVER_DEADLINE must be the only variable each helper gets.
        ASSERT_EQ(start.environment.size(), 1u) << start.commandLine;
        EXPECT_EQ(start.environment[0].first, "QUILL_SERVER_DEADLINE");
        const auto deadline = std::chrono::milliseconds(std::stoll(start.environment[0].second));
        EXPECT_GE(deadline, std::chrono::duration_cast<std::chrono::milliseconds>(before) + left[helper]);
        EXPECT_LE(deadline, std::chrono::duration_cast<std::chrono::milliseconds>(after) + left[helper]);
        ++helper;
    }
}

// A run that showed its success does not fail after it, when the last
// removal of the queue runs out its time.
TEST(ProgressRun, ARemovalThatRunsOutAfterTheSuccessLeavesTheSuccessAlone) {
    ProgressWorld w;
    // Replaces the recording hook, so boxTimes and log stay empty in this test; only titles are
    // kept.
    w.messages.onShow = [&w](const ui::MessageRequest& r) {
        w.boxes.push_back(r.title);
        // From the success box on, rundll32 hangs, so only the final removal runs out its time.
        w.processes.hang("rundll32");
    };
    w.run();
    EXPECT_EQ(w.boxes, std::vector<std::string>{"Process Successful"});
    EXPECT_TRUE(w.q.SetupSent);
    EXPECT_TRUE(w.app.ended());
    EXPECT_EQ(w.lines(), (std::vector<std::string>{Delete, w.tevaskLine(), Delete, Delete}));
}

// Outputs that do not go through the print server are delivered when it is
// silent to the removal of the temporary queue; the run asks it nothing more.
TEST(ProgressRun, TcpAndFileOutputGoOnPastAPrintServerSilentToTheQueueRemoval) {
    const struct {
        char output;
        bool hangs;  // the removal runs out its time; else it says the server is silent
    } cases[] = {{'F', true}, {'T', false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        ProgressWorld w;
        w.choose(c.output, w.work.file("nic.txt"));
        w.peer();
        if (c.hangs)
            w.processes.hang("rundll32");
        else
            w.processes.exitWith("rundll32", 3);
        w.run();
        EXPECT_EQ(w.boxes, std::vector<std::string>{"Process Successful"});
        EXPECT_TRUE(w.q.SetupSent);
        // After the silent removal the run starts no other helper and still delivers.
        EXPECT_EQ(w.lines(), std::vector<std::string>{Delete});
        // The file gets the job and one CRLF more, and the TCP peer gets the job alone.
        EXPECT_EQ(c.output == 'F' ? readFile(w.work.file("nic.txt")) : w.peer().received,
                  std::string(Job) + (c.output == 'F' ? "\r\n" : ""));
    }
}

TEST(ProgressRun, StatusWaitEndsOnTimeAcrossMidnightAndACounterWrap) {
    // 14 h 59 min 55 s is 53995 s, so untilMidnight is 53995000 ms, which fits in 32 bits.
    const std::uint32_t untilMidnight = (14 * 3600 + 59 * 60 + 55) * 1000;  // from 09:00:00 to 23:59:55
    // The counter starts 53995000 + 2000 below the wrap, so after the advance it is 2000 short of
    // wrapping, and it wraps 2 s into the run, inside the 15 s status wait.
    ProgressWorld w(0u - untilMidnight - 2000);
    w.clock.advance(untilMidnight);
    w.choose('T');
    w.peer();
    // The status wait crosses midnight at 5 s and the wrap at 2 s, yet it must end at the same
    // 16500 to 16550 ms as on an ordinary day.
    w.run();
    EXPECT_GE(w.boxTimes.at(0), 16500u);
    EXPECT_LE(w.boxTimes.at(0), 16550u);
}

TEST(ProgressRun, ClosingThePageWhileTheJobWaitsInTheQueueRemovesTheQueue) {
    ProgressWorld w;
    w.printAfter = -1;  // the printer never takes it
    // Closed 20 s into the run, while the job that never leaves still sits in the queue.
    w.pump.post([&] { w.q.ProgressDlgForm().userClose(); }, 20'000);
    w.run();
    EXPECT_TRUE(w.app.ended());
    EXPECT_FALSE(w.hasQueue());
    // The close still runs the removal, as its last helper.
    EXPECT_EQ(w.lines().back(), Delete);
    EXPECT_TRUE(w.boxes.empty());
    EXPECT_FALSE(w.q.SetupSent);
}

struct Fail {
    const char* name;
    char output;
    std::function<void(ProgressWorld&)> arrange;
    std::vector<std::string> boxes;        // every box shown, in order
    // Checked within +300 ms of the last box's time.
    std::uint64_t failsAt;                 // ms after the page was shown, give or take the queue deletion
    std::vector<std::string> log;          // before the three failure lines
    // Relative to the working folder; a missing folder by default, so the file cannot be created.
    const char* file = "missing/nic.txt";  // the output file, under the working folder
};

const std::string Sending = "Sending settings to printer.";
const Fail Fails[] = {
    {"RefusedConnection",
     'T',
     [](ProgressWorld& w) { w.peer().answer = platform::MemoryNetwork::TcpPeer::Answer::Refuse; },
     {"Program Error"},
     500,
     {"Initializing ...."}},
    {"ConnectionNeverUp",
     'T',
     [](ProgressWorld& w) { w.peer().answer = platform::MemoryNetwork::TcpPeer::Answer::Silent; },
     {"Program Error"},
     19500,
     {"Initializing ...."}},
    {"ConnectionDroppedBeforeTheSend",
     'T',
     [](ProgressWorld& w) { w.pump.post([&w] { w.peer().hangsUp = true; }, 700); },
     {"Program Error"},
     1000,
     {"Initializing ....", Sending}},
    {"PrinterNeverAcknowledges",
     'T',
     [](ProgressWorld& w) { w.peer().acknowledges = false; },
     {"Program Error"},
     16000,
     {"Initializing ....", Sending}},
    {"ConnectionBreaksDuringTheSend",
     'T',
     [](ProgressWorld& w) {
         // The printer takes 8 bytes per pass and breaks after 16, fewer than the job holds, so
         // the send breaks partway.
         w.peer().takePerPass = 8;
         w.peer().breakAfter = 16;
     },
     {"Program Error"},
     16000,
     {"Initializing ....", Sending}},
    {"FileInAMissingFolder",
     'F',
     [](ProgressWorld&) {},
     {"Program Error"},
     1000,
     {"Initializing ....", "Sending settings to file."}},
    {"FileIsAPipe",
     'F',
     [](ProgressWorld& w) {
         // mkfifo returns 0 on success.
         ASSERT_EQ(::mkfifo(w.work.file("pipe").c_str(), 0600), 0);
         // With a reader, a writer that opens the pipe does not block.
         w.pipeReader = ::open(w.work.file("pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
     },
     {"Program Error"},
     1000,
     {"Initializing ....", "Sending settings to file."},
     "pipe"},
    {"TextOutsideTheCodePage",
     'F',
     [](ProgressWorld& w) { w.q.NicCommands = "store ifc 2 wlan ssid \u03a9\r\n"; },
     {"Program Error"},
     1000,
     {"Initializing ....", "Sending settings to file."},
     "nic.txt"},
    {"QueueCannotBeMade",
     'L',
     [](ProgressWorld& w) { w.installs = false; },
     {"Program Error", "Program Error"},
     1000,
     {"Initializing ....", Sending}},
    {"QueueNotReady",
     'L',
     [](ProgressWorld& w) {
         // The installed queue reports a status other than zero; this case expects two error
         // boxes.
         w.processes.program("tevask", [&w](const std::string&) { w.spooler.addQueue("Quillon").record.status = 1; });
     },
     {"Program Error", "Program Error"},
     1000,
     {"Initializing ....", Sending}},
    {"SpoolerRefusesTheJob",
     'L',
     [](ProgressWorld& w) {
         w.processes.program("tevask", [&w](const std::string&) {
             // The spooler accepts the document but fails its end.
             w.spooler.addQueue("Quillon").endDocumentResult = platform::SpoolResult::failed(31);
         });
     },
     {"Program Error"},
     1000,
     {"Initializing ....", Sending}},
    {"JobListCannotBeRead",
     'L',
     [](ProgressWorld& w) {
         w.processes.program("tevask", [&w](const std::string&) {
             // The queue exists but its job list cannot be read, so the failure comes only after
             // the 15 s wait.
             w.spooler.addQueue("Quillon").jobsResult = platform::SpoolResult::failed(5);
         });
     },
     {"Program Error"},
     16000,
     {"Initializing ....", Sending, "Rebooting printer to enable new settings."}},
    {"QueueCannotBeOpenedAfterTheSend",
     'L',
     [](ProgressWorld& w) {
         // The hook runs on each spooler call; once the document has ended, opening the queue is
         // denied.
         w.spooler.onCall = [&w](const std::string& call) {
             if (call == "endDocument Quillon")
                 w.spooler.queue("Quillon").openError = platform::SpoolError::AccessDenied;
         };
     },
     {"Program Error"},
     16000,
     {"Initializing ....", Sending, "Rebooting printer to enable new settings."}},
    {"JobEndUntold",
     'L',
     [](ProgressWorld& w) {
         w.spooler.nextJobId = 40;
         // Job 40 ends as Failed, which the page treats as an end it cannot confirm.
         w.spooler.outcomes[40] = platform::JobOutcome::Failed;
     },
     {"Program Error"},
     16000,
     {"Initializing ....", Sending, "Rebooting printer to enable new settings."}},
    {"JobCancelledAtThePrinter",
     'L',
     [](ProgressWorld& w) {
         w.spooler.nextJobId = 40;
         // Job 40 is cancelled at the printer; the run still fails after the reboot line, at 16000
         // ms.
         w.spooler.outcomes[40] = platform::JobOutcome::Canceled;
     },
     {"Program Error"},
     16000,
     {"Initializing ....", Sending, "Rebooting printer to enable new settings."}},
    {"JobAbortedBySpooler",
     'L',
     [](ProgressWorld& w) {
         w.spooler.nextJobId = 40;
         // Job 40 is aborted by the spooler; it fails at the same 16000 ms as the cancelled job.
         w.spooler.outcomes[40] = platform::JobOutcome::Aborted;
     },
     {"Program Error"},
     16000,
     {"Initializing ....", Sending, "Rebooting printer to enable new settings."}},
    {"JobNeverLeavesTheQueue",
     'L',
     [](ProgressWorld& w) { w.printAfter = -1; },
     {"Program Error"},
     76000,
     {"Initializing ....", Sending, "Rebooting printer to enable new settings."}},
};

struct FailName {
    // Test names come from Fail::name, so each name must be a valid gtest name with no spaces.
    std::string operator()(const ::testing::TestParamInfo<Fail>& info) const { return info.param.name; }
};

class ProgressFailure : public ::testing::TestWithParam<Fail> {};

TEST_P(ProgressFailure, EndsInJobFailureAndReturnsToTheFinishPage) {
    const Fail& f = GetParam();
    ProgressWorld w;
    w.choose(f.output, w.work.file(f.file));
    w.peer();
    w.q.NicCommands = Commands;
    w.q.FinishDialogForm();
    // Arranged after the commands, which a case may replace.
    auto run = [&] {
        // Unlike run(), the finish page is not shown and hidden here, so the commands set above,
        // or replaced by arrange, stay as they are.
        w.shownAt = w.clock.elapsed();
        w.q.ProgressDlgForm().show();
        w.pump.run();
    };
    f.arrange(w);
    run();
    EXPECT_EQ(w.boxes, f.boxes);
    ASSERT_FALSE(w.boxTimes.empty());
    // The last box is the JobFailure box; in the QueueCannotBeMade case an earlier error box comes
    // before it.
    EXPECT_GE(w.boxTimes.back(), f.failsAt);
    EXPECT_LE(w.boxTimes.back(), f.failsAt + 300);
    std::vector<std::string> log = f.log;
    log.insert(log.end(), Failure.begin(), Failure.end());
    EXPECT_EQ(w.log, log);
    EXPECT_EQ(w.messages.last().text, Failure[0] + "\r\n" + Failure[1] + "\r\n" + Failure[2]);
    EXPECT_FALSE(w.q.SetupSent);
    EXPECT_FALSE(w.app.ended());
    // A failed run unloads the page and shows the finish page again.
    EXPECT_EQ(w.q.ProgressDlgForm.loaded(), nullptr);
    EXPECT_TRUE(w.q.FinishDialogForm().isVisible());
    EXPECT_FALSE(w.hasQueue());
    EXPECT_EQ(w.lines().back(), Delete);
    // A failed file run leaves no regular file at its path: the missing folder stays missing, the
    // FIFO is still a FIFO, and the text that cannot be encoded leaves no nic.txt.
    EXPECT_FALSE(std::filesystem::is_regular_file(w.work.file(f.file)));

    // A second send starts afresh.
    auto& again = w.q.ProgressDlgForm();
    // Loading the page again must reset both the bar and the log, so a second send does not start
    // from the failed run's state.
    EXPECT_EQ(again.ProgressBar.value(), 0);
    EXPECT_EQ(again.StatusLog.text(), "Initializing ....");
}

// One test per entry of Fails, named by FailName.
INSTANTIATE_TEST_SUITE_P(Runs, ProgressFailure, ::testing::ValuesIn(Fails), FailName{});

// A print server that does not answer ends a run through the temporary
// queue with its own box alone, whenever it falls silent, also to a helper
// (which says so, or runs out its time): nothing is purged, and the queue is
// left to the next run, which removes it first.
TEST(ProgressSilentServer, EndsTheRunWithItsBoxAndAsksItNothingMore) {
    struct Case {
        const char* name;
        std::function<void(ProgressWorld&)> silence;
        std::uint64_t failsAt;  // ms after the page was shown
        std::vector<std::string> log;
        // How many of Delete, starter, Delete were started; a prefix of that list is expected.
        std::size_t helpers = 2;  // the helpers started: the removal, the starter, the removal after the job
    };
    // The queue the starter installs, and what the spooler does with it.
    auto install = [](ProgressWorld& w, std::function<void(platform::MemorySpooler::Queue&)> spoil) {
        w.processes.program("tevask", [&w, spoil](const std::string&) {
            spoil(w.spooler.addQueue("Quillon", "Generic / Text Only", "parallel:/dev/lp0"));
        });
    };
    // A spooler result that means no answer.
    const auto silent = platform::SpoolResult::failed(platform::SpoolError::NoAnswer);
    const Case cases[] = {
        {"as the queue is selected",
         [&](ProgressWorld& w) { install(w, [](auto& q) { q.openError = platform::SpoolError::NoAnswer; }); },
         1000,
         {"Initializing ....", Sending}},
        {"as the job is spooled",
         [&](ProgressWorld& w) { install(w, [&](auto& q) { q.startDocumentResult = silent; }); },
         1000,
         {"Initializing ....", Sending}},
        {"as the queue is read after the job",
         [&](ProgressWorld& w) {
             w.spooler.onCall = [&w, silent](const std::string& call) {
                 // After the document ends, reading the printer gets no answer.
                 if (call == "endDocument Quillon") w.spooler.queue("Quillon").printerResult = silent;
             };
         },
         1000,
         {"Initializing ....", Sending}},
        {"while the job leaves the queue",
         [](ProgressWorld& w) {
             // Five seconds in, with the job still waiting, opening the queue gets no answer; the
             // run reports it after the 15 s wait, at 16000 ms.
             w.pump.post([&w] { w.spooler.queue("Quillon").openError = platform::SpoolError::NoAnswer; }, 5000);
         },
         16000,
         {"Initializing ....", Sending, "Rebooting printer to enable new settings."}},
        {"as the job's end is asked",
         [](ProgressWorld& w) {
             w.spooler.nextJobId = 40;
             // The question about job 40's end gets no answer.
             w.spooler.outcomes[40] = platform::JobOutcome::NoAnswer;
         },
         16000,
         {"Initializing ....", Sending, "Rebooting printer to enable new settings."}},
        {"before the run", [](ProgressWorld& w) { w.spooler.silentServer = true; }, 500, {"Initializing ...."}, 0},
        {"to the removal of a leftover queue",
         [](ProgressWorld& w) { w.processes.exitWith("rundll32", 3); },
         610,
         {"Initializing ...."},
         1},
        {"to the installation of the queue",
         [](ProgressWorld& w) { w.processes.exitWith("quillon.bat", 3); },
         720,
         {"Initializing ...."}},
        {"while the installation runs out its time",
         [](ProgressWorld& w) { w.processes.hang("quillon.bat"); },
         11610,
         {"Initializing ...."}},
        {"while the removal after the job runs out its time",
         [&](ProgressWorld& w) { install(w, [&w](auto&) { w.processes.hang("rundll32"); }); },
         27110,
         {"Initializing ....", Sending, "Rebooting printer to enable new settings."},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressWorld w;
        c.silence(w);
        // Each case must end with one Program Error box naming the print server, not the
        // JobFailure box.
        w.run();
        EXPECT_EQ(w.boxes, std::vector<std::string>{"Program Error"});
        EXPECT_EQ(w.messages.last().text,
                  "The print server of this workstation does not answer.\r\nMake sure that it is running and that "
                  "this workstation can reach it.");
        ASSERT_EQ(w.boxTimes.size(), 1u);
        EXPECT_GE(w.boxTimes[0], c.failsAt);
        EXPECT_LE(w.boxTimes[0], c.failsAt + 300);
        std::vector<std::string> log = c.log;
        log.insert(log.end(),
                   {"... The print server does not answer. Program unable to continue.", "Program terminated!!!"});
        // The page is already unloaded here, so the log is read through the pointer saved when the
        // box was shown.
        ASSERT_NE(w.page, nullptr);
        EXPECT_EQ(testsupport::splitCrLf(w.page->StatusLog.text()), log);
        EXPECT_TRUE(w.q.FinishDialogForm().isVisible());
        const std::vector<std::string> helpers = {Delete, w.tevaskLine(), Delete};
        EXPECT_EQ(w.lines(), std::vector<std::string>(helpers.begin(), helpers.begin() + c.helpers));
        // Nothing is deleted through the spooler: the queue is left for the next run's first
        // removal.
        EXPECT_EQ(std::count_if(w.spooler.calls.begin(), w.spooler.calls.end(),
                                [](const std::string& call) { return call.starts_with("delete "); }),
                  0);
        EXPECT_FALSE(w.q.SetupSent);
        EXPECT_FALSE(w.app.ended());
        EXPECT_EQ(w.q.ProgressDlgForm.loaded(), nullptr);
    }
}

TEST(ProgressPage, FramingAndQueueLinesHoldOneQuotedPort) {
    // With empty commands the framing still holds the blank line before reboot.
    EXPECT_EQ(netcfg::NicSetupJob(""), "!VMD_SETUP\r\nNIC_SETUP\r\n\r\nreboot\r\nEND_NIC_SETUP\r\nVMD_END\r\n");
    EXPECT_EQ(ProgressDlg::QueueInstallLine("LPT1:"), Install);
    // A port holding a quote and a trailing backslash must stay one word when the line is split.
    const auto words = platform::splitCommandLine(ProgressDlg::QueueInstallLine("a\" /m \"x\\"));
    ASSERT_EQ(words.size(), 12u);
    // Word 9 is the port itself and word 11 the model, so the port cannot inject a /m of its own.
    EXPECT_EQ(words[9], "a\" /m \"x\\");
    EXPECT_EQ(words[11], "Generic / Text Only");

    testsupport::QuillonWorld w;
    auto& page = w.q.ProgressDlgForm();
    EXPECT_EQ(page.caption(), "Progress Monitor");
    // The 500 ms tick behind every timing in these tests.
    EXPECT_EQ(page.Timer1.interval(), 500);
    EXPECT_TRUE(page.StatusLog.multiLine());
    EXPECT_TRUE(page.StatusLog.locked());
    // No control on the page is a command button.
    for (const ui::Control* c : page.controls()) EXPECT_NE(c->kind(), ui::Kind::CommandButton) << c->name();
}

}  // namespace
