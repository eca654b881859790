// The send sequence on the progress page against the in-memory spooler: the
// jobs, waits, progress values and status lines of each run, the queue check
// and its failures, and what the user may do meanwhile.

#include <gtest/gtest.h>

#include "foundation/KAEIntro.h"
#include "printercfg/core/KRNCmds.h"
#include "printercfg/core/ProgressDlg.h"
#include "printercfg/pages/Operation.h"
#include "printercfg/pages/PrinterSetup.h"
#include "support/Lines.h"
#include "support/MarrowbyWorld.h"
#include "ui/View.h"

using printercfg::ProgressDlg;
using Strings = std::vector<std::string>;
using testsupport::setupBlock;
using testsupport::splitCrLf;

namespace {

const std::string Queue = "Label A";
// The host part of this port is what the stuck-job test expects in its "JobFailure: IPAddr=" log
// line.
const std::string Port = "socket://127.1.1.1:9100";

// Records the values the progress bar passes.
struct BarRecorder : ui::ViewFactory {
    // Each value the progress bar takes, in the order of change; the tests clear it before each
    // run.
    std::vector<int> values;
    struct View : ui::FormView {
        explicit View(BarRecorder& r) : rec(r) {}
        BarRecorder& rec;
        void visibilityChanged(bool, bool) override {}
        void captionChanged() override {}
        // Only value changes of progress bars are recorded; other controls and properties pass
        // unseen.
        void controlChanged(ui::Control& c, ui::Property p) override {
            if (c.kind() == ui::Kind::ProgressBar && p == ui::Property::Value)
                rec.values.push_back(static_cast<ui::ProgressBar&>(c).value());
        }
    };
    std::unique_ptr<ui::FormView> create(ui::Form& form) override {
        // Every other form gets no view from this factory, so only the progress page reports to
        // the recorder.
        if (form.name() != "ProgressDlg") return nullptr;
        return std::make_unique<View>(*this);
    }
};

// An empty setup block. The tests expect it as the job spooled after each command job.
const std::string Dummy = setupBlock({});
// The calibration command wrapped between the begin and end blocks, as the calibration step and
// SendCalibrateCmd spool it.
const std::string Calibrate = setupBlock({"WINMODE-BEGIN"}) + "~PAPER;CALIBRATE\r\n" + setupBlock({"WINMODE-END"});

struct SendSequence : ::testing::Test {
    testsupport::MarrowbyWorld w;
    BarRecorder bars;
    // The printer takes every job from the queue at the next poll.
    bool printerMoves = true;
    // How many spooled documents already have a time in spooledAt, so each document is stamped
    // once, at the first sleep after it appears.
    std::size_t seen = 0;
    // Clock time in milliseconds, sampled at a sleep and not at the moment of spooling, so gaps()
    // measures waits between sleeps that see new documents.
    std::vector<std::uint64_t> spooledAt;
    // A hook run on every sleep of the run, letting a case change the spooler or press buttons
    // while the sequence is under way.
    std::function<void()> meanwhile;

    void SetUp() override {
        w.spooler.addQueue(Queue, "Tessivarn 7391-Q25 006", Port);
        w.spooler.setCurrentPrinter(Queue);
        w.m.SelectedPrinterPort = Port;
        w.m.DebugMode = true;
        w.m.SettingsSavedToFile = true;  // no save question on the way out
        // The expected CONFIG-LOAD;3 and CONFIG-SAVE;3 jobs carry this number.
        w.m.SaveConfigNumber = 3;
        w.app.setViews(&bars);
        // The order matters: new documents are stamped first, then meanwhile runs while the jobs
        // are still queued, so it can set outcomes for them, and only then does the queue empty.
        w.clock.onSleep = [this](std::uint32_t) {
            for (; seen < w.spooler.documents.size(); ++seen) spooledAt.push_back(w.clock.elapsed());
            if (meanwhile) meanwhile();
            if (printerMoves) w.spooler.queue(Queue).jobs.clear();
        };
    }
    ProgressDlg& page() { return w.m.ProgressDlgForm(); }
    void changeEmulation() {
        // Choosing the first emulation entry is what makes the run send the emulation jobs. The
        // flag is then set again to keep SetUp's no-save-question state.
        w.m.PrinterSetupForm().EmulationCB.setValue(0);
        w.m.SettingsSavedToFile = true;
    }
    std::string statusText;
    // The status log stays readable after the run unloaded the page.
    void run() {
        // The status text is read as soon as Start_Job returns, because by then the run may have
        // unloaded the page.
        auto& p = page();
        p.show();
        p.Start_Job();
        statusText = p.StatusLog.text();
    }
    Strings jobs() const {
        Strings out;
        // The bytes of each spooled document, in spool order.
        for (const auto& d : w.spooler.documents) out.push_back(d.bytes);
        return out;
    }
    Strings status() const { return splitCrLf(statusText); }
    // Seconds between one spooled document and the next.
    std::vector<int> gaps() const {
        std::vector<int> out;
        for (std::size_t i = 1; i < spooledAt.size(); ++i)
            out.push_back(static_cast<int>((spooledAt[i] - spooledAt[i - 1] + 500) / 1000));
        return out;
    }
};

TEST_F(SendSequence, StepsJobsWaitsAndProgressInOrder) {
    struct Case {
        const char* name;
        // Which steps the run is asked to do. Each flag maps to a page choice or to a model flag
        // set below.
        bool orientation, emulation, calibration, save, powerUp;
        Strings jobs;
        std::vector<int> gaps;  // seconds from each document to the next
        // Each value the progress bar reaches. Only the emulation case adds 25 before the common
        // 30, 40, 60, 80, 100.
        std::vector<int> bars;
        Strings status;
        bool successBox;
    };
    const std::string emu =
        setupBlock({"CONFIG-OVERLAY;3.", "guardsave   .e  0   0x0", "dvxswitch   .e  1   0x0", "CONFIG-OVERLAY;END."});
    // Each command job is followed by a Dummy job. The gaps show the waits: 20 s after
    // calibration, 10 s after the emulation and load jobs, and 5 s after the others. The first
    // case spools nothing and shows no success box, yet still ends configured.
    const Case cases[] = {
        {"nothing asked",
         false,
         false,
         false,
         false,
         false,
         {},
         {},
         {30, 40, 60, 80, 100},
         {"Initializing ....", "Printer Successfully Configured."},
         false},
        {"orientation only",
         true,
         false,
         false,
         false,
         false,
         {setupBlock({"WINMODE-BEGIN"}) + "~PAPER;ROTATE 180\r\n" + setupBlock({"WINMODE-END"}), Dummy},
         {5},
         {30, 40, 60, 80, 100},
         {"Initializing ....", "Sending configuration update request to printer.", "  ... Request received OK",
          "Printer Successfully Configured."},
         true},
        {"calibration, save and power-up",
         false,
         false,
         true,
         true,
         true,
         {Calibrate, Dummy, setupBlock({"CONFIG-SAVE;3"}), Dummy, setupBlock({"CONFIG-POWERUP;0"}), Dummy},
         {20, 5, 5, 5, 5},
         {30, 40, 60, 80, 100},
         {"Initializing ....", "Requesting auto calibration to be started.", "  ... Request received OK",
          "Requesting configuration to be saved.", "  ... Request received OK",
          "Requesting power-up configuration to be changed.", "  ... Request received OK",
          "Printer Successfully Configured."},
         true},
        {"emulation with save",
         false,
         true,
         false,
         true,
         false,
         {emu, Dummy, setupBlock({"CONFIG-LOAD;3"}), Dummy, setupBlock({"CONFIG-SAVE;3"}), Dummy},
         {10, 5, 10, 5, 5},
         {25, 30, 40, 60, 80, 100},
         {"Initializing ....", "Requesting active emulation to be changed.", "  ... Request received OK",
          "Requesting loading of configuration #3 to set active emulation.", "  ... Request received OK",
          "Requesting configuration to be saved.", "  ... Request received OK", "Printer Successfully Configured."},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // State shared between cases is reset here. Unloading the three pages makes the next
        // access to them load fresh pages, without the previous case's choices.
        w.spooler.documents.clear();
        seen = 0;
        spooledAt.clear();
        bars.values.clear();
        w.messages.clear();
        w.m.ProgressDlgForm.unload();
        w.m.PrinterSetupForm.unload();
        w.m.OperationForm.unload();
        if (c.orientation) {
            w.m.OperationForm().OrientationCB.click();
            // Ticking orientation and choosing entry 2 is what produces the "ROTATE 180" job in
            // the orientation case.
            w.m.OperationForm().OrientationCombo.userSelect(2);
            w.m.SettingsSavedToFile = true;
        }
        if (c.emulation) changeEmulation();
        w.m.CalibrationNeeded = c.calibration;
        w.m.SaveConfigRequested = c.save;
        w.m.PowerUpRequested = c.powerUp;
        // Cleared first, so that the check below proves the run itself set it.
        w.m.SetupSent = false;
        // The intro page is shown so that finding it unloaded afterwards shows the run ended
        // through ExitWizard.
        w.m.KAEIntroForm().show();
        run();
        EXPECT_EQ(jobs(), c.jobs);
        EXPECT_EQ(gaps(), c.gaps);
        EXPECT_EQ(bars.values, c.bars);
        EXPECT_EQ(status(), c.status);
        EXPECT_TRUE(w.m.SetupSent);
        // A success box appears only in cases that sent at least one command.
        EXPECT_EQ(w.messages.count(), c.successBox ? 1u : 0u);
        if (c.successBox) {
            EXPECT_EQ(w.messages.last().text, "Printer Setup Request Successfully Sent");
        }
        // ExitWizard unloaded every page.
        EXPECT_EQ(w.m.KAEIntroForm.loaded(), nullptr);
        // Each spooled document carries the same job name, whatever its content.
        for (const auto& d : w.spooler.documents) EXPECT_EQ(d.name, "Marrowby Command");
    }
}

TEST_F(SendSequence, JobTextsAndTheirLogEntries) {
    // The command sender is driven directly here, outside the progress page, to check each job's
    // text and the log lines around it.
    printercfg::KRNCmds cmds(w.m);
    // Each case holds the send call, the job it should spool and the label its log entries end
    // with. SendLoadCfgCmd logs under "SendEmuCmd ". SendSaveCfgCmd(0) and SendSetPowerUpCmd(-1)
    // spool only the Dummy block.
    const std::tuple<std::function<void()>, std::string, const char*> cases[] = {
        {[&] { cmds.SendLoadCfgCmd(8); }, setupBlock({"CONFIG-LOAD;8"}), "SendEmuCmd "},
        {[&] { cmds.SendSaveCfgCmd(0); }, Dummy, "SendSaveCfgCmd "},
        {[&] { cmds.SendSetPowerUpCmd(-1); }, Dummy, "SendSetPowerUpCmd "},
        {[&] { cmds.SendSetPowerUpCmd(0); }, setupBlock({"CONFIG-POWERUP;0"}), "SendSetPowerUpCmd "},
        {[&] { cmds.SendCalibrateCmd(); }, Calibrate, "SendCalibrateCmd "},
    };
    for (const auto& [send, job, label] : cases) {
        // Removing the log file makes w.log() hold only this call's entries.
        std::remove((w.programFolder + "/Log.txt").c_str());
        send();
        EXPECT_EQ(w.spooler.documents.back().bytes, job);
        EXPECT_TRUE(cmds.lastJob().spooled);
        // lastJob records the spooler's job id for the document just sent.
        EXPECT_EQ(cmds.lastJob().jobId, w.spooler.documents.back().jobId);
        const Strings log = splitCrLf(w.log());
        ASSERT_GE(log.size(), 3u);
        // The label ends both the first log line and the third-from-last, which brackets the
        // call's entries. The second line repeats the first line of the job text.
        EXPECT_TRUE(log[0].ends_with(" - " + std::string(label))) << log[0];
        EXPECT_EQ(splitCrLf(job).front(), log[1]);
        EXPECT_TRUE(log[log.size() - 3].ends_with(" - " + std::string(label))) << label;
    }
    std::remove((w.programFolder + "/Log.txt").c_str());
    // The dummy job is spooled without writing anything to the log.
    cmds.SendDummyJob();
    EXPECT_EQ(w.log(), "");
    EXPECT_EQ(w.spooler.documents.back().bytes, Dummy);
}

TEST_F(SendSequence, AStuckJobIsReportedWithTheFrontPanelAndTheSequenceStops) {
    struct Case {
        const char* name;
        std::string port;
        bool agentAnswers;
        Strings failure;  // status lines after the request line
        std::string box;  // the box's middle part
    };
    const Case cases[] = {
        {"TCP/IP port",
         Port,
         true,
         {"... Error Detected. The command failed. Program unable to continue.",
          "... Printer Front Panel Message:", "\tPAPER OUT", "\tLOAD MEDIA", "Program terminated!!!"},
         "Printer Front Panel Message:\r\n\tPAPER OUT\r\n\tLOAD MEDIA"},
        {"local port",
         "usb://Tessivarn/7391",
         true,
         {"... Error Detected. The command failed. Program unable to continue.",
          "... Please check the printer. Correct the error and try again.", "Program terminated!!!"},
         "Please see the printer for the error condition."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The port decides the failure text. With a TCP/IP port the front panel lines are read
        // from the printer; with the local port the status log and box give a general request to
        // check the printer.
        w.spooler.queue(Queue).record.port = c.port;
        w.spooler.documents.clear();
        w.messages.clear();
        w.m.ProgressDlgForm.unload();
        // A job that is not the program's own. It must still be queued after the failure purges
        // the program's jobs.
        w.spooler.addJob(Queue, "Someone else's label");
        w.network.setResponder([this](const platform::MemoryNetwork::SentDatagram& d) {
            // Wraps the identifier and answer text in nested parts. Each length is one byte taken
            // from the size of what it wraps.
            auto reply = [&](const std::string& oid, const std::string& text) {
                std::string bind = std::string("\x06", 1) + static_cast<char>(oid.size()) + oid + "\x04" +
                                   static_cast<char>(text.size()) + text;
                std::string pdu = std::string("\x02\x01\x01\x02\x01\x00\x02\x01\x00", 9) + "\x30" +
                                  static_cast<char>(bind.size() + 2) + "\x30" + static_cast<char>(bind.size()) + bind;
                std::string msg =
                    std::string("\x02\x01\x00\x04\x06tamrel", 11) + "\xA2" + static_cast<char>(pdu.size()) + pdu;
                w.network.deliver(d.host, d.port, "\x30" + std::string(1, static_cast<char>(msg.size())) + msg);
            };
            // The requested identifier's length is read from byte 29 and the identifier from byte
            // 30 on.
            const std::string oid = d.bytes.substr(30, static_cast<unsigned char>(d.bytes[29]));
            // Only identifiers of length 8 or 12 are answered. For length 12, a last byte of 1
            // gives "PAPER OUT" and anything else gives "LOAD MEDIA", which are the two front
            // panel lines expected.
            if (oid.size() == 8) reply(oid, "Tessivarn Corvasil");
            if (oid.size() == 12) reply(oid, oid.back() == 1 ? "PAPER OUT" : "LOAD MEDIA");
        });
        // Jobs stay queued, so the check after the calibration job finds them stuck.
        printerMoves = false;
        w.m.CalibrationNeeded = true;
        w.m.SaveConfigRequested = true;
        w.m.PrinterErrorSeen = false;
        // Set before the run, so that the check below shows the failure cleared it.
        w.m.SetupSent = true;
        run();
        Strings expected = {"Initializing ....", "Requesting auto calibration to be started."};
        expected.insert(expected.end(), c.failure.begin(), c.failure.end());
        EXPECT_EQ(status(), expected);
        // The calibration and the probe, then nothing more.
        EXPECT_EQ(jobs(), (Strings{Calibrate, Dummy}));
        ASSERT_EQ(w.messages.count(), 1u);
        EXPECT_EQ(w.messages.last().title, "Printer Error");
        EXPECT_NE(w.messages.last().text.find(c.box), std::string::npos) << w.messages.last().text;
        EXPECT_TRUE(w.m.PrinterErrorSeen);
        EXPECT_FALSE(w.m.SetupSent);
        // Our own jobs are purged; the foreign one stays.
        ASSERT_EQ(w.spooler.queue(Queue).jobs.size(), 1u);
        EXPECT_EQ(w.spooler.queue(Queue).jobs[0].document, "Someone else's label");
        // The foreign job is removed so the next case starts with an empty queue.
        w.spooler.queue(Queue).jobs.clear();
        // After a failure, the setup page and the progress page both stay up, unlike a successful
        // run, which unloads every page.
        EXPECT_TRUE(w.m.PrinterSetupForm().isVisible());
        EXPECT_TRUE(page().isVisible());
    }
    const Strings log = splitCrLf(w.log());
    // The failure log line is looked for across both cases' entries.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [](const std::string& l) { return l.ends_with(" - JobFailure: IPAddr=127.1.1.1"); }));
}

TEST_F(SendSequence, EveryOtherWayTheQueueDoesNotMoveFailsTheCheck) {
    struct Case {
        const char* name;
        // Each case breaks the run in one way, through the queue or through the hooks and pages it
        // changes.
        std::function<void(platform::MemorySpooler::Queue&)> spoil;
    };
    const Case cases[] = {
        {"stuck in the configuration update",
         [this](auto&) {
             // With orientation ticked, the stuck job is the configuration update. Its request is
             // then the status line before the error, as the calibration request is in the other
             // cases.
             printerMoves = false;
             w.m.OperationForm().OrientationCB.click();
         }},
        {"the spooler did not take the job",
         [](auto& q) { q.endDocumentResult = platform::SpoolResult::failed(platform::SpoolError::GeneralFailure); }},
        {"the queue cannot be read at the first look",
         [](auto& q) { q.printerResult = platform::SpoolResult::failed(platform::SpoolError::AccessDenied); }},
        {"the queue cannot be read at the second look",
         [this](auto&) {
             // Reading the job list fails only once the second document, the empty job after
             // calibration, has been spooled.
             meanwhile = [this] {
                 if (w.spooler.documents.size() == 2)
                     w.spooler.queue(Queue).jobsResult =
                         platform::SpoolResult::failed(platform::SpoolError::GeneralFailure);
             };
         }},
        {"the printer cancelled the job",
         [this](auto&) {
             // The outcome is set while the jobs are still queued, since meanwhile runs before the
             // queue is emptied.
             meanwhile = [this] {
                 for (const auto& j : w.spooler.queue(Queue).jobs)
                     w.spooler.outcomes[j.id] = platform::JobOutcome::Canceled;
             };
         }},
        {"the spooler aborted the job",
         [this](auto&) {
             meanwhile = [this] {
                 for (const auto& j : w.spooler.queue(Queue).jobs)
                     w.spooler.outcomes[j.id] = platform::JobOutcome::Aborted;
             };
         }},
        {"the spooler cannot tell what became of the job",
         [this](auto&) {
             meanwhile = [this] {
                 for (const auto& j : w.spooler.queue(Queue).jobs)
                     w.spooler.outcomes[j.id] = platform::JobOutcome::Failed;
             };
         }},
        {"the spooler aborted the empty job",
         [this](auto&) {
             meanwhile = [this] {
                 // The calibration job itself goes through; only the empty job that follows it
                 // gets the aborted outcome.
                 if (w.spooler.documents.size() != 2) return;
                 for (const auto& j : w.spooler.queue(Queue).jobs)
                     w.spooler.outcomes[j.id] = platform::JobOutcome::Aborted;
             };
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting the queue clears its record too, so the port and name are set again.
        w.spooler.queue(Queue) = {};
        w.spooler.queue(Queue).record.port = Port;
        w.spooler.queue(Queue).record.name = Queue;
        w.spooler.outcomes.clear();
        w.spooler.documents.clear();
        meanwhile = nullptr;
        printerMoves = true;
        // The page is unloaded before spoil, so only the first case's click ticks orientation.
        w.m.OperationForm.unload();
        c.spoil(w.spooler.queue(Queue));
        w.m.ProgressDlgForm.unload();
        w.messages.clear();
        w.m.PrinterErrorSeen = false;
        w.m.CalibrationNeeded = true;
        w.m.SaveConfigRequested = true;
        run();
        const Strings log = status();
        // at() makes a too-short status log fail the test instead of reading past its end.
        EXPECT_EQ(log.at(2), "... Error Detected. The command failed. Program unable to continue.");
        EXPECT_EQ(log.back(), "Program terminated!!!");
        // After the failure, the save step that was asked for is never reached.
        EXPECT_EQ(std::count(log.begin(), log.end(), "Requesting configuration to be saved."), 0);
        EXPECT_TRUE(w.m.PrinterErrorSeen);
        EXPECT_FALSE(w.m.SetupSent);
        EXPECT_EQ(w.messages.count(), 1u);  // the printer error, no success box
    }
}

TEST_F(SendSequence, TheQueueIsWatchedThroughTheRunAndAForgottenJobHasMovedOnlyWhenWatched) {
    struct Case {
        const char* name;
        platform::SpoolResult watch;
    };
    // A server without job history forgets a completed job at once: without
    // the watch, its end is untold.
    const Case cases[] = {{"watched", {}},
                          {"not watched", platform::SpoolResult::failed(platform::SpoolError::NotSupported)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.spooler.watchResult = c.watch;
        w.spooler.calls.clear();
        w.spooler.outcomes.clear();
        w.messages.clear();
        w.m.ProgressDlgForm.unload();
        w.m.PrinterErrorSeen = false;
        w.m.CalibrationNeeded = true;
        // Watched jobs are marked Completed and unwatched ones Unknown. The printer then empties
        // the queue, so the run can no longer list the job.
        meanwhile = [&] {
            for (const auto& j : w.spooler.queue(Queue).jobs)
                w.spooler.outcomes[j.id] =
                    c.watch.ok() ? platform::JobOutcome::Completed : platform::JobOutcome::Unknown;
        };
        run();
        const Strings log = status();
        ASSERT_GE(log.size(), 3u);
        EXPECT_EQ(log[2], c.watch.ok() ? "  ... Request received OK"
                                       : "... Error Detected. The command failed. Program unable to continue.");
        EXPECT_EQ(w.m.SetupSent, c.watch.ok());
        EXPECT_EQ(w.messages.last().text == "Printer Setup Request Successfully Sent", c.watch.ok());
        // This log sentence appears only in the unwatched case, where the forgotten job is not
        // taken as delivered.
        EXPECT_EQ(w.log().find("a job it no longer lists is not delivered") != std::string::npos, !c.watch.ok());
        // From before the first job to the end of the run.
        EXPECT_EQ(w.spooler.calls.front(), "watchJobs " + Queue);
        // The unwatch call closes the run only when the watch succeeded.
        EXPECT_EQ(w.spooler.calls.back() == "unwatchJobs " + Queue, c.watch.ok());
    }
}

TEST_F(SendSequence, APrintServerThatFallsSilentEndsTheRunWithItsBoxAlone) {
    // The same failure is injected at four different points of the run.
    const auto silent = platform::SpoolResult::failed(platform::SpoolError::NoAnswer);
    struct Case {
        const char* name;
        std::function<void()> silence;
    };
    const Case cases[] = {
        {"as the job is spooled", [&] { w.spooler.queue(Queue).startDocumentResult = silent; }},
        {"at the first look", [&] { w.spooler.queue(Queue).printerResult = silent; }},
        {"when asked what became of the job",
         [&] {
             meanwhile = [this] {
                 // The first document is the calibration job.
                 if (w.spooler.documents.size() == 1)
                     w.spooler.outcomes[w.spooler.documents[0].jobId] = platform::JobOutcome::NoAnswer;
             };
         }},
        {"when asked what became of the empty job",
         [&] {
             meanwhile = [this] {
                 // The second document is the empty job that follows calibration.
                 if (w.spooler.documents.size() == 2)
                     w.spooler.outcomes[w.spooler.documents[1].jobId] = platform::JobOutcome::NoAnswer;
             };
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w.spooler.queue(Queue) = {};
        w.spooler.queue(Queue).record.port = Port;
        w.spooler.queue(Queue).record.name = Queue;
        w.spooler.outcomes.clear();
        w.spooler.documents.clear();
        w.spooler.calls.clear();
        meanwhile = nullptr;
        w.m.ProgressDlgForm.unload();
        w.messages.clear();
        w.m.PrinterErrorSeen = false;
        w.m.CalibrationNeeded = true;
        w.m.SaveConfigRequested = true;
        // The silence is set after the queue reset, which would otherwise undo it.
        c.silence();
        run();
        ASSERT_EQ(w.messages.count(), 1u);
        EXPECT_EQ(w.messages.last().text,
                  "The print server of this workstation does not answer.\r\nMake sure that it is running and that "
                  "this workstation can reach it.\r\nOperation cannot continue.");
        EXPECT_EQ(status(), (Strings{"Initializing ....", "Requesting auto calibration to be started.",
                                     "... The print server does not answer. Program unable to continue.",
                                     "Program terminated!!!"}));
        // No job is deleted when the server is silent, whereas the stuck-job failure purges the
        // program's own jobs.
        EXPECT_EQ(std::count_if(w.spooler.calls.begin(), w.spooler.calls.end(),
                                [](const std::string& call) { return call.starts_with("delete "); }),
                  0);
        EXPECT_FALSE(w.m.SetupSent);
        // A silent server is not taken as a printer error, unlike the failures above.
        EXPECT_FALSE(w.m.PrinterErrorSeen);
        EXPECT_TRUE(w.m.PrinterSetupForm().isVisible());
    }
}

TEST_F(SendSequence, AfterAPrinterErrorAskedStepsAreSkippedAndTheRunFails) {
    // With an earlier printer error, each of the three asked steps logs a skip line and spools
    // nothing.
    w.m.PrinterErrorSeen = true;
    w.m.SetupSent = true;
    changeEmulation();
    w.m.CalibrationNeeded = true;
    w.m.PowerUpRequested = true;
    w.m.KAEIntroForm().show();
    run();
    EXPECT_TRUE(jobs().empty());
    EXPECT_EQ(status(), (Strings{"Initializing ....", "Step skipped after an earlier printer error.",
                                 "Step skipped after an earlier printer error.",
                                 "Step skipped after an earlier printer error."}));
    // The bar never reaches 100, and no success box follows.
    EXPECT_EQ(bars.values, (std::vector<int>{30, 40, 60, 80}));
    EXPECT_FALSE(w.m.SetupSent);
    EXPECT_EQ(w.messages.count(), 0u);
    // The intro page stays loaded because the failed run does not go through ExitWizard.
    EXPECT_NE(w.m.KAEIntroForm.loaded(), nullptr);
    EXPECT_TRUE(w.m.PrinterSetupForm().isVisible());
}

TEST_F(SendSequence, WhileItRunsTheUserCannotLeaveOrPressButtons) {
    auto& intro = w.m.KAEIntroForm();
    intro.show();
    w.m.CalibrationNeeded = true;
    bool tried = false;
    // Checked once, at the first sleep of the run, while the calibration wait is under way.
    meanwhile = [&] {
        if (tried) return;
        tried = true;
        EXPECT_FALSE(intro.Next.enabled());
        EXPECT_FALSE(page().userClose());
        EXPECT_FALSE(intro.userClose());
        // Asking to cancel mid-run shows no message box.
        w.m.ConfirmCancel();
        EXPECT_EQ(w.messages.count(), 0u);
    };
    run();
    EXPECT_TRUE(tried);
    EXPECT_EQ(status().back(), "Printer Successfully Configured.");
    // The run ended through ExitWizard.
    EXPECT_EQ(w.m.KAEIntroForm.loaded(), nullptr);
}

TEST_F(SendSequence, NothingIsSpooledAfterTheProgramEnded) {
    w.m.CalibrationNeeded = true;
    w.m.SaveConfigRequested = true;
    w.m.PowerUpRequested = true;
    meanwhile = [&] {
        // All forms are unloaded as soon as the calibration job appears. Not even its empty
        // follow-up job is spooled afterwards.
        if (w.spooler.documents.size() == 1) w.m.UnloadAllForms();
    };
    run();
    EXPECT_EQ(jobs(), (Strings{Calibrate}));
    EXPECT_TRUE(w.app.ended());
}

TEST_F(SendSequence, ButtonsOfOtherPagesComeBackAfterAFailure) {
    auto& intro = w.m.KAEIntroForm();
    intro.show();
    intro.Next.setEnabled(false);  // stays as the page left it
    // The calibration job stays queued, so the run fails.
    printerMoves = false;
    w.m.CalibrationNeeded = true;
    run();
    // After the failure, Next keeps the disabled state the intro page gave it, Exit is enabled,
    // and the progress page no longer reports sending.
    EXPECT_FALSE(intro.Next.enabled());
    EXPECT_TRUE(intro.Exit.enabled());
    EXPECT_FALSE(page().sending());
}

}  // namespace
