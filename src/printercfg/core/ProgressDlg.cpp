/*
 * Runs the configuration send on a progress page: Start_Job sends each requested command as a
 * print job through KRNCmds, and after each job Check_Job_Status decides from the spooler, and
 * from a dummy job sent behind it, whether the queue moved. A failure ends the run, reports in
 * StatusLog and returns the user to the printer setup page; a job failure also asks for the
 * printer's front panel text over SNMP on a datagram socket. Waits pump UI events in a loop, so
 * replies arrive through pwSocket_DataArrival while snmpSend and waitForReply share pending_,
 * replyReceived_, Request and SnmpReplyText. The other pages' buttons stay disabled while a run is
 * going.
 */
#include "printercfg/core/ProgressDlg.h"

#include <algorithm>

#include "foundation/JobWatch.h"
#include "foundation/SocketWatch.h"
#include "foundation/SpoolCheck.h"
#include "platform/CodePage.h"
#include "platform/Platform.h"
#include "platform/Socket.h"
#include "platform/Spooler.h"
#include "printercfg/core/MarrowbyModule.h"
#include "printercfg/core/RegEdit.h"
#include "printercfg/pages/PrinterSetup.h"
#include "ui/Form.h"

namespace printercfg {

namespace {

// Trims spaces only; tabs and other blanks stay.
std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Bytes of the code page as UTF-8; a byte without a character shows as "?".
std::string fromCodePage(const std::string& bytes) {
    if (auto text = platform::fromAnsi(bytes)) return *text;
    std::string out;
    // Fallback when the whole text does not convert: each byte converts on its own, so one
    // unmapped byte costs only its own character.
    for (char c : bytes) out += platform::fromAnsi(std::string(1, c)).value_or("?");
    return out;
}

}  // namespace

ProgressDlg::ProgressDlg(MarrowbyModule& module)
    : Page(module, "ProgressDlg", "Progress Monitor"),
      Label1(*this, "Label1", "Processing Request"),
      Label4(*this, "Label4", "Printer configuration in progress. Please wait."),
      Label2(*this, "Label2", "Progress Meter:"),
      ProgressBar(*this, "ProgressBar"),
      Label3(*this, "Label3", "Status Log:"),
      StatusLog(*this, "StatusLog") {
    Label1.setFont(ui::HeadingFont);
    Label2.setBuddy(&ProgressBar);
    Label3.setBuddy(&StatusLog);
    StatusLog.setMultiLine(true);
    // Because the log is locked, it grows only through AppendStatus.
    StatusLog.setLocked(true);
    layoutGrid({{&Label2, &ProgressBar}});
}

// The socket's arrival handler captures this page, so the watch and the socket are dropped before
// the page goes.
ProgressDlg::~ProgressDlg() { closeSocket(); }

void ProgressDlg::Form_Unload(int&) { closeSocket(); }

void ProgressDlg::closeSocket() {
    // The watch goes before the socket closes, and clearing pending_ means no later wait starts
    // for the abandoned request.
    io_.reset();
    if (pwSocket) pwSocket->close();
    pwSocket.reset();
    pending_ = false;
}

// Each line is preceded by CRLF, so the text set first stays the first line; the whole text is
// rewritten on every call.
void ProgressDlg::AppendStatus(const std::string& line) { StatusLog.setText(StatusLog.text() + "\r\n" + line); }

// Keeps the UI running while it waits up to ms milliseconds or until done() is true; done() is
// checked before and after each event pass, so a reply handled inside doEvents ends the wait at
// once.
template <class Done>
void ProgressDlg::wait(std::uint32_t ms, Done done) {
    ui::Clock& clock = m_.ui().clock();
    // If the counter wraps, a start of 0xFFFFFF00 and a later reading of 0x00000010 still differ
    // by 272 ms.
    const std::uint32_t start = clock.milliseconds();
    // Unsigned difference: a wrap of the counter does not upset the wait.
    while (!done() && clock.milliseconds() - start < ms) {
        m_.ui().doEvents();
        if (done()) break;
        // Until the next event, at most to the end of the wait.
        const std::uint32_t elapsed = clock.milliseconds() - start;
        m_.ui().idle(PollMs, elapsed < ms ? ms - elapsed : 0);
    }
}

// True once the UI has ended or this page has been unloaded, for instance by an event processed
// during a wait.
bool ProgressDlg::ended() const { return m_.ui().ended() || !isLoaded(); }

// Returns false when the wait ended because the page or the UI went away, so that callers stop the
// run.
bool ProgressDlg::pause(std::uint32_t ms) {
    wait(ms, [this] { return ended(); });
    return !ended();
}

// --- Send sequence -------------------------------------------------------------

void ProgressDlg::lockOtherPages() {
    // Disables every enabled command button on the other loaded forms and remembers each one;
    // buttons that were already disabled are not recorded, so unlocking leaves them disabled.
    for (ui::Form* form : m_.ui().loadedForms()) {
        if (form == this) continue;
        for (ui::Control* c : form->controls())
            if (c->kind() == ui::Kind::CommandButton && c->enabled()) {
                c->setEnabled(false);
                locked_.emplace_back(form->weak_from_this(), c);
            }
    }
}

void ProgressDlg::unlockOtherPages() {
    for (auto& [form, control] : locked_)
        if (auto f = form.lock(); f && f->isLoaded()) control->setEnabled(true);
    locked_.clear();
}

void ProgressDlg::Start_Job() {
    // The closing step unloads every page, this one included.
    auto keep = weak_from_this().lock();
    // Running disables the other pages for the run; end() is idempotent, and the destructor calls
    // it on every early return.
    struct Running {
        ProgressDlg& page;
        explicit Running(ProgressDlg& p) : page(p) {
            page.sending_ = true;
            page.lockOtherPages();
        }
        ~Running() { end(); }
        void end() {
            if (!page.sending_) return;
            page.sending_ = false;
            page.unlockOtherPages();
        }
    } running(*this);

    KRNCmds cmds(m_);
    // Each check first copies the send record of the job just sent into StepJob, which
    // Check_Job_Status reads, so it must follow the send it checks.
    auto check = [&](int seconds) {
        StepJob = cmds.lastJob();
        return Check_Job_Status(seconds);
    };
    bool skipped = false;
    auto skip = [&] {
        AppendStatus("Step skipped after an earlier printer error.");
        skipped = true;
    };

    m_.WriteLog("Begin Print");
    ProgressBar.setValue(0);
    StatusLog.setText("Initializing ....");
    // Every job of the run goes to this queue; the watch tells how each ended.
    const foundation::JobWatch watch(m_, m_.os().spooler().currentPrinter());

    const PrinterSetup* settings = m_.PrinterSetupForm.loaded();
    // The emulation steps run only when the setup page is loaded and its emulation Ignore box is
    // unchecked (0).
    if (settings && settings->EmulationCB.value() == 0) {
        if (m_.PrinterErrorSeen) {
            skip();
        } else {
            if (ended()) return;
            AppendStatus("Requesting active emulation to be changed.");
            cmds.SendEmuCmd(m_.SaveConfigNumber);
            if (!check(10)) return;
            ProgressBar.setValue(25);
            if (ended()) return;
            cmds.SendLoadCfgCmd(m_.SaveConfigNumber);
            AppendStatus("Requesting loading of configuration #" + std::to_string(m_.SaveConfigNumber) +
                         " to set active emulation.");
            if (!check(10)) return;
        }
    }

    ProgressBar.setValue(30);
    if (ended()) return;
    // last records whether the most recent step both sent a job and was confirmed; when SendCfgCmd
    // returns false, nothing is checked and last stays false.
    bool last = cmds.SendCfgCmd();
    if (last) {
        AppendStatus("Sending configuration update request to printer.");
        last = check(5);
        if (!last) return;
    }

    // A step asked for after a printer error is skipped, and says so.
    auto step = [&](int bar, bool asked, const char* line, auto job, int seconds) {
        // The bar moves even for a step that was not asked for; a step not asked for, or skipped,
        // returns true and leaves last as it was.
        ProgressBar.setValue(bar);
        if (!asked) return true;
        if (m_.PrinterErrorSeen) {
            skip();
            return true;
        }
        if (ended()) return false;
        AppendStatus(line);
        job();
        last = check(seconds);
        return last;
    };
    if (!step(
            40, m_.CalibrationNeeded, "Requesting auto calibration to be started.", [&] { cmds.SendCalibrateCmd(); },
            20))
        return;
    if (!step(
            60, m_.SaveConfigRequested, "Requesting configuration to be saved.",
            [&] { cmds.SendSaveCfgCmd(m_.SaveConfigNumber); }, 5))
        return;
    if (!step(
            80, m_.PowerUpRequested, "Requesting power-up configuration to be changed.",
            [&] { cmds.SendSetPowerUpCmd(m_.PowerUpConfigNumber); }, 5))
        return;

    // After a skip, the run ends short of 100% with SetupSent false.
    if (skipped) {
        // Ends as a failed run: the user is back on the print settings.
        m_.SetupSent = false;
        running.end();
        m_.PrinterSetupForm().show();
        return;
    }
    running.end();
    ProgressBar.setValue(100);
    AppendStatus("Printer Successfully Configured.");
    m_.SetupSent = true;
    // The sent message appears only when the last step that ran was confirmed; the wizard exits
    // either way.
    if (last) m_.ShowSetupSent();
    m_.ExitWizard();
}

platform::JobOutcome ProgressDlg::outcome(const KRNCmds::Sent& job) {
    // A job that was not spooled, or has no id, is Unknown without the spooler being asked.
    if (!job.spooled || job.jobId == 0) return platform::JobOutcome::Unknown;
    platform::Spooler& spooler = m_.os().spooler();
    return spooler.jobOutcome(spooler.currentPrinter(), job.jobId);
}

bool ProgressDlg::Check_Job_Status(int waitSeconds) {
    using platform::JobOutcome;
    constexpr const char* Retrieved = "Printer info retrieved";
    constexpr const char* NoJobs = "No Print Jobs!";
    m_.WriteLog("...Check_Job_Status");
    // Sending the job has said so already.
    if (StepJob.serverSilent) return SpoolerFailure(false);
    foundation::SpoolCheck check(m_);
    std::string printerText, jobText, jobId;
    // The retrieved text means the status could be read; only then are printer and job details
    // parsed, and the first job id is kept for comparison.
    const bool firstLook = check.CheckPrinter(printerText, jobText) == Retrieved;
    if (check.serverSilent()) return SpoolerFailure(true);
    if (firstLook) {
        check.getPrinterStatus(printerText, m_.SelectedPrinterPort, m_.SelectedDriverName);
        check.getJobStatus(jobText, jobId);
    }
    const std::string firstId = jobId;
    m_.WriteLog("...Check_Job_Status: Got status msg");

    // A job the spooler did not take, or a queue that cannot be read, is a stuck job.
    bool moved = false;
    // The judgement needs both a readable first look and a spooled step job, and otherwise moved
    // stays false. The step's own wait comes first (20 s for calibration gives 20000 ms), then a
    // dummy job and 5 s more.
    if (firstLook && StepJob.spooled) {
        if (!pause(static_cast<std::uint32_t>(std::max(waitSeconds, 0)) * 1000u)) return false;
        KRNCmds probe(m_);
        probe.SendDummyJob();
        const KRNCmds::Sent dummy = probe.lastJob();
        if (dummy.serverSilent) return SpoolerFailure(false);
        if (!pause(5000)) return false;
        m_.WriteLog("...Check_Job_Status: Check status after dummy job");
        // Cleared so that the second look cannot reuse text from the first.
        printerText.clear();
        jobText.clear();
        const bool secondLook = check.CheckPrinter(printerText, jobText) == Retrieved;
        if (check.serverSilent()) return SpoolerFailure(true);
        if (secondLook) {
            // With an empty queue the job details are not re-read, so jobId keeps its value from
            // the first look.
            if (jobText != NoJobs) {
                check.getPrinterStatus(printerText, m_.SelectedPrinterPort, m_.SelectedDriverName);
                check.getJobStatus(jobText, jobId);
            }
            using foundation::Delivery;
            // With no step job id the delivery is Failed; it then matters only for the
            // ServerSilent test, and the queue comparison below decides.
            const Delivery own = StepJob.jobId
                                     ? foundation::JobDelivery(m_, m_.os().spooler().currentPrinter(), StepJob.jobId)
                                     : Delivery::Failed;
            if (own == Delivery::ServerSilent) return SpoolerFailure(true);
            const JobOutcome probed = outcome(dummy);
            if (probed == JobOutcome::NoAnswer) return SpoolerFailure(true);
            // The step's own job tells: the queue moved when the spooler
            // reports that job completed, whatever became of the jobs before
            // it. Cancelled, aborted or untold, it did not reach the printer.
            if (StepJob.jobId)
                moved = own == Delivery::Delivered;
            else
                moved = jobText == NoJobs || jobId != firstId;
            // A wizard job the spooler gave up on never reached the printer.
            if (probed == JobOutcome::Aborted) moved = false;
        }
    }
    if (moved) {
        AppendStatus("  ... Request received OK");
        m_.WriteLog("...Check_Job_Status: Exit");
        return true;
    }
    // Every path that did not confirm ends here: logged with whatever status texts were read, then
    // reported as a job failure.
    m_.WriteLog("Job Failure:" + jobId + "Printer Status:" + printerText + "Job Status:" + jobText);
    JobFailure();
    return false;
}

// Returns false so callers can return its result directly; the message box shows only when showBox
// is set.
bool ProgressDlg::SpoolerFailure(bool showBox) {
    AppendStatus(foundation::WizardModule::SpoolerSilentStatus);
    AppendStatus("Program terminated!!!");
    if (showBox) m_.ShowSpoolerSilent();
    m_.SetupSent = false;
    m_.PrinterSetupForm().show();
    return false;
}

void ProgressDlg::JobFailure() {
    AppendStatus("... Error Detected. The command failed. Program unable to continue.");
    // The front panel is asked for only when the port yields an address; each SNMP request waits
    // up to ReplyWaitMs while the UI keeps running.
    const std::string address = GetPortIPAddress(m_, m_.SelectedPrinterPort);
    m_.WriteLog("JobFailure: IPAddr=" + address);
    if (!address.empty()) {
        const std::string panel = Get_SNMP_Status(address);
        AppendStatus("... Printer Front Panel Message:\r\n" + panel);
        m_.ShowPrinterUpdateError(panel);
    } else {
        m_.ShowPrinterUpdateError({});
        AppendStatus("... Please check the printer. Correct the error and try again.");
    }
    AppendStatus("Program terminated!!!");
    // The purge runs before the setup page shows, on both the address path and the no-address
    // path.
    foundation::SpoolCheck(m_).PurgePrintQueue();
    m_.PrinterSetupForm().show();
}

// --- SNMP client -------------------------------------------------------------

void ProgressDlg::snmpSend(const std::string& Destination, const std::string& Community, const std::string& OID,
                           std::uint8_t getType) {
    // Reply state is cleared first, so a refused or unsent request leaves replyReceived_ and
    // pending_ false, and waitForReply returns at once.
    SnmpReplyText.clear();
    replyReceived_ = false;
    pending_ = false;
    const std::string community = trim(Community);
    Request = SnmpRequest{};
    // The community goes out in the code page, or as typed when it has no code-page form.
    Request.community = platform::toAnsi(community).value_or(community);
    Request.getType = getType;
    auto name = EncodeSnmpOid(OID);
    std::size_t length = 0;
    Request.name = name.value_or(std::string{});
    // A refused request touches no socket: the earlier one stays as it was, and the buffer is
    // zeroed.
    if (!EncodeSnmpRequest(Request, SnmpRequestBuffer, length) || !name) {
        SnmpRequestBuffer.fill(0);
        m_.WriteLog("snmpSend: request refused: " + OID);
        return;
    }
    // Each request goes out on a socket of its own, so that a late reply to
    // an earlier one finds its port closed. The earlier socket stays open
    // until this one has sent, so the two cannot share a port.
    auto earlier = std::move(pwSocket);
    pwSocket = m_.os().sockets().datagramSocket();
    pwSocket->onDataArrival = [this](std::size_t bytes) { pwSocket_DataArrival(bytes); };
    // Assigning io_ drops the earlier socket's watch before that socket closes.
    io_ = foundation::watchSocket(m_.ui(), pwSocket);
    // When the remote address cannot be set, nothing is sent and pending_ stays false.
    if (pwSocket->setRemote(trim(Destination), SnmpPort)) {
        expectedOid_ = Request.name;
        pending_ = true;
        // The whole buffer goes out: the message, then zeros.
        if (!pwSocket->send(std::string(SnmpRequestBuffer.begin(), SnmpRequestBuffer.end()))) pending_ = false;
    }
    if (earlier) earlier->close();
}

void ProgressDlg::pwSocket_DataArrival(std::size_t bytesTotal) {
    if (!pwSocket) return;
    auto datagram = pwSocket->read();
    // Only the one reply to the pending request counts; anything else is dropped.
    if (!datagram || !pending_ || bytesTotal < 2 || datagram->bytes.size() < 2 || datagram->port != SnmpPort) return;
    // The decoded reply must match the request id and the OID that was sent; a datagram that fails
    // this leaves pending_ set, so a later matching reply within the same wait is still taken.
    auto text = DecodeSnmpReply(datagram->bytes, Request.requestId, expectedOid_);
    if (!text) return;
    SnmpReplyText = fromCodePage(*text);
    replyReceived_ = true;
    pending_ = false;
}

void ProgressDlg::waitForReply() {
    // Waits only when a request is out, for up to ReplyWaitMs, and ends early on a reply.
    if (pending_) wait(ReplyWaitMs, [this] { return replyReceived_; });
    // A reply that comes after the wait is not taken for a later request.
    pending_ = false;
}

bool ProgressDlg::IsCorvasil(const std::string& IPAddr) {
    // Also sets SnmpCommunity and SnmpOid; Get_SNMP_Status sends its later requests with that
    // community.
    SnmpCommunity = SnmpCommunityName;
    SnmpOid = SysDescrOid;
    snmpSend(IPAddr, SnmpCommunityName, SnmpOid, SnmpGetRequest);
    waitForReply();
    if (!replyReceived_) {
        m_.WriteLog("IsCorvasil: Unable to connect to device");
        return false;
    }
    bool found = false;
    std::size_t start = 0;
    // Splits the reply at single spaces and needs one word to equal the literal exactly; a longer
    // word, or one that contains the literal, does not count, and double spaces give empty words
    // that never match.
    for (;;) {
        const std::size_t blank = SnmpReplyText.find(' ', start);
        if (SnmpReplyText.compare(start, blank == std::string::npos ? std::string::npos : blank - start, "Corvasil") ==
            0)
            found = true;
        if (blank == std::string::npos) break;
        start = blank + 1;
    }
    m_.WriteLog("IsCorvasil: SNMPString=" + SnmpReplyText);
    return found;
}

std::string ProgressDlg::Get_SNMP_Status(const std::string& sIPAddress) {
    SnmpCommunity = SnmpCommunityName;
    // One request to check the device, then one for each panel line: up to three waits in all.
    if (!IsCorvasil(sIPAddress)) {
        m_.WriteLog("GetSNMPStatus: Not Corvasil Printer");
        return {};
    }
    // A line without a reply stays empty.
    auto line = [&](const char* oid) {
        SnmpOid = oid;
        snmpSend(sIPAddress, SnmpCommunity, SnmpOid, SnmpGetRequest);
        waitForReply();
        return replyReceived_ ? SnmpReplyText : std::string{};
    };
    const std::string line1 = line(PanelLine1Oid);
    const std::string line2 = line(PanelLine2Oid);
    // Both lines missing give only a tab, CRLF and tab; an unrecognised device gives an empty
    // text.
    return "\t" + line1 + "\r\n\t" + line2;
}

}  // namespace printercfg
