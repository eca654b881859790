/*
 * Implements the spooler over IPP requests to the server that libcups names. Most operations open
 * a Call on the stack. The Call takes what is left of the action's time, or the enclosing call's
 * deadline. It refuses at once while the server is remembered as silent. It registers with a
 * Watchdog thread that shuts its sockets at the deadline, and it charges the time it took through
 * spend when it ends. Handles map to Open records; a raw document keeps its connection in the
 * record from startDocument to endDocument. Job watches are per-queue pull subscriptions counted
 * by watchers, whose events jobOutcome reads once the server forgets a job.
 */
#include "platform/cups/CupsSpooler.h"
#include "platform/LongCall.h"
#include "platform/cups/CupsHandles.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace platform {

namespace {

using cups::Http;
using cups::Ipp;
using SteadyClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The default resolver: any address family, with the port passed as a decimal string; the returned
// list is freed by the Lookup that ends up holding it.
http_addrlist_t* systemResolver(const std::string& host, int port) {
    return httpAddrGetList(host.c_str(), AF_UNSPEC, std::to_string(port).c_str());
}

// The server the environment names now.
std::string namedServer() { return std::string(cupsServer()) + ":" + std::to_string(ippPort()); }

// Always names localhost, whatever server cupsServer names, with the queue name URI-encoded into
// the path.
std::string printerUri(const std::string& name) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     name.c_str());
    return uri;
}

// An empty queue leaves out printer-uri, for server-wide operations such as CUPS-Get-Printers,
// CUPS-Get-Devices and CUPS-Get-Default.
ipp_t* request(ipp_op_t op, const std::string& queue) {
    ipp_t* r = ippNewRequest(op);
    if (!queue.empty())
        ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(queue).c_str());
    ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return r;
}

// Copied into a vector because ippAddStrings takes a count and a contiguous array of pointers.
void requestAttributes(ipp_t* r, std::initializer_list<const char*> names) {
    std::vector<const char*> v(names);
    ippAddStrings(r, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", static_cast<int>(v.size()), nullptr,
                  v.data());
}

// No request asks for a password: without the right, it fails.
const char* noPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

// Only the first value counts; absent when the attribute is missing or that value has no string,
// which readPrinter keeps as an absent record field.
std::optional<std::string> text(ipp_t* p, const char* name) {
    ipp_attribute_t* a = ippFindAttribute(p, name, IPP_TAG_ZERO);
    if (!a) return std::nullopt;
    const char* s = ippGetString(a, 0, nullptr);
    if (!s) return std::nullopt;
    return std::string(s);
}

// Every string value in order; a null attribute gives an empty list, and values without a string
// are skipped.
std::vector<std::string> keywords(ipp_attribute_t* a) {
    std::vector<std::string> out;
    if (!a) return out;
    for (int i = 0; i < ippGetCount(a); ++i)
        if (const char* s = ippGetString(a, i, nullptr)) out.emplace_back(s);
    return out;
}

// "media-empty-error" -> "media-empty"
std::string baseReason(const std::string& reason) {
    // One suffix at most is stripped, and only when something precedes it: "-error" alone stays as
    // it is, since its size is not above 6.
    for (const char* suffix : {"-error", "-warning", "-report"}) {
        std::size_t n = std::strlen(suffix);
        if (reason.size() > n && reason.compare(reason.size() - n, n, suffix) == 0)
            return reason.substr(0, reason.size() - n);
    }
    return reason;
}

// Lets printerStatusBits give the generic Error bit to an "-error" reason that no table row knows;
// at least one character must precede the suffix.
bool hasErrorSuffix(const std::string& reason) {
    return reason.size() > 6 && reason.compare(reason.size() - 6, 6, "-error") == 0;
}

// One keyword, without its severity suffix, and the status bit it sets.
struct ReasonBit {
    const char* reason;
    std::uint32_t bit;
};

// Printer-state-reason keywords and their PrinterStatus bits; several keywords share a bit, so
// "door-open" and "cover-open" both give DoorOpen.
const ReasonBit PrinterReasons[] = {
    {"paused", PrinterStatus::Paused},
    {"media-empty", PrinterStatus::PaperOut},
    {"media-needed", PrinterStatus::PaperOut},
    {"media-jam", PrinterStatus::PaperJam},
    {"door-open", PrinterStatus::DoorOpen},
    {"cover-open", PrinterStatus::DoorOpen},
    {"interlock-open", PrinterStatus::DoorOpen},
    {"toner-low", PrinterStatus::TonerLow},
    {"marker-supply-low", PrinterStatus::TonerLow},
    {"toner-empty", PrinterStatus::NoToner},
    {"marker-supply-empty", PrinterStatus::NoToner},
    {"offline", PrinterStatus::Offline},
    {"shutdown", PrinterStatus::Offline},
    {"timed-out", PrinterStatus::Offline},
    {"output-area-full", PrinterStatus::OutputBinFull},
    {"spool-area-full", PrinterStatus::OutOfMemory},
    {"input-tray-missing", PrinterStatus::PaperProblem},
    {"fuser-under-temp", PrinterStatus::WarmingUp},
    {"deactivated", PrinterStatus::NotAvailable},
    {"cups-missing-filter", PrinterStatus::Error},
    {"cups-insecure-filter", PrinterStatus::Error},
};

// What the printer's trouble means for the job it is printing.
const ReasonBit ActiveJobPrinterReasons[] = {
    {"offline", JobStatus::Offline},
    {"shutdown", JobStatus::Offline},
    {"timed-out", JobStatus::Offline},
    {"media-empty", JobStatus::PaperOut},
    {"media-needed", JobStatus::PaperOut},
    {"media-jam", JobStatus::UserIntervention},
    {"door-open", JobStatus::UserIntervention},
    {"cover-open", JobStatus::UserIntervention},
    {"interlock-open", JobStatus::UserIntervention},
};

// Only these job reasons add bits; jobStatusBits takes the main bit from the job's state.
const ReasonBit JobReasons[] = {
    {"job-incoming", JobStatus::Spooling},
    {"job-data-insufficient", JobStatus::Spooling},
    {"job-printing", JobStatus::Printing},
    {"processing-to-stop-point", JobStatus::Deleting},
};

// Compares the base reason, so "media-jam-report" and "media-jam-error" both give the row of
// "media-jam"; 0 when no row matches, which ORs in nothing.
template <std::size_t N>
std::uint32_t lookup(const ReasonBit (&table)[N], const std::string& reason) {
    std::string base = baseReason(reason);
    for (const ReasonBit& r : table)
        if (base == r.reason) return r.bit;
    return 0;
}

}  // namespace

// A look-up of a server's addresses, on a thread of its own that ends when
// the resolver answers, whoever still waits for it.
struct CupsSpooler::Lookup {
    std::mutex mutex;
    std::condition_variable done;
    // Set together under the mutex by the resolving thread; addresses stays null when the host has
    // no address.
    bool finished = false;
    http_addrlist_t* addresses = nullptr;
    // The Lookup is shared by the resolving thread and the spooler's cache, so the list is freed
    // by whichever lets go last, even after every caller stopped waiting.
    ~Lookup() { httpAddrFreeList(addresses); }
};

// Cuts the connections of calls off at their ends, on a thread of its own:
// libcups asks whether to wait on only after a time without data, so a
// server that trickles its answer would keep a call waiting past its end.
class CupsSpooler::Watchdog {
public:
    // Wakes the thread so it sees stop_, then joins it; a watchdog that never watched a call has
    // no thread to join.
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    // Watches a call until `end`; `cut` is set as its connections are cut.
    void add(const void* call, SteadyClock::time_point end, std::atomic<bool>& cut) {
        // The thread starts with the first watched call; the notify makes run pick its next wake
        // time again, as `end` may come before the one it sleeps until.
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        calls_[call] = Watched{end, &cut, {}};
        wake_.notify_all();
    }
    // A connection of the call. The watchdog keeps a descriptor of its own,
    // so that it never cuts a socket that took the number of a closed one.
    void watch(const void* call, int socket) {
        // Sockets are told apart by inode, so a connection watched again in the same call, as the
        // document's connection is, is duplicated only once per call.
        struct stat known;
        if (socket < 0 || ::fstat(socket, &known) != 0) return;
        std::lock_guard lock(mutex_);
        auto it = calls_.find(call);
        if (it == calls_.end()) return;
        for (const auto& [inode, own] : it->second.sockets)
            if (inode == known.st_ino) return;
        // F_DUPFD_CLOEXEC takes the lowest free number and keeps it from child programs; shutdown
        // on this duplicate cuts the shared connection, while closing it leaves the caller's
        // descriptor open.
        const int own = ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
        if (own < 0) return;
        // A call already cut gets a connection added later cut at once, since run no longer visits
        // it.
        if (*it->second.cut) ::shutdown(own, SHUT_RDWR);
        it->second.sockets.emplace_back(known.st_ino, own);
    }
    // Closes only the watchdog's duplicates; the connections themselves belong to their callers.
    void remove(const void* call) {
        std::lock_guard lock(mutex_);
        auto it = calls_.find(call);
        if (it == calls_.end()) return;
        for (const auto& socket : it->second.sockets) ::close(socket.second);
        calls_.erase(it);
    }

private:
    struct Watched {
        SteadyClock::time_point end;
        std::atomic<bool>* cut;
        std::vector<std::pair<ino_t, int>> sockets;  // the socket, and our descriptor of it
    };

    // Each pass cuts every call whose end has come and sleeps until the earliest end still ahead,
    // or without limit when there is none; add and the destructor wake it early. A call is cut
    // once, as later passes skip it.
    void run() {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            std::optional<SteadyClock::time_point> next;
            const auto now = SteadyClock::now();
            for (auto& [call, w] : calls_) {
                if (*w.cut) continue;
                // With ends at 3 s and 5 s and now at 4 s, the first call is cut and the thread
                // sleeps until 5 s.
                if (w.end <= now) {
                    *w.cut = true;
                    for (const auto& socket : w.sockets) ::shutdown(socket.second, SHUT_RDWR);
                } else if (!next || w.end < *next) {
                    next = w.end;
                }
            }
            if (next)
                wake_.wait_until(lock, *next);
            else
                wake_.wait(lock);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::map<const void*, Watched> calls_;
    bool stop_ = false;
    std::thread thread_;
};

// One call to the server, from its start to its end: the time it may take
// (what is left of the action's time; every connection waits on the call
// under way, and is cut off at its end), the busy signal while it runs, and
// whether the server answered. While the server is silent in this action,
// or the action's time is spent, a call is refused before it asks. No
// request asks for a password.
class CupsSpooler::Call {
public:
    // A Call made while another is under way takes that one's deadline, so the inner waits count
    // against the same end.
    explicit Call(CupsSpooler& spooler)
        : spooler_(spooler),
          outer_(spooler.call_),
          start_(SteadyClock::now()),
          deadline_(outer_ ? outer_->deadline_ : start_ + spooler.timeLeft()) {
        // A remembered silence refuses only while the environment names the same server, with the
        // error that was remembered; a deadline already reached refuses with NoAnswer and is
        // remembered as silence too.
        if (spooler_.silence_ && spooler_.silence_->server == namedServer())
            refused_ = spooler_.silence_->error;
        else if (deadline_ <= start_)
            refused_ = noted(SpoolError::NoAnswer);
        // Only a call that will ask gets the busy signal and a watchdog entry; a refused call is
        // charged no time.
        if (!refused_) {
            busy_.emplace();
            if (!spooler_.watchdog_) spooler_.watchdog_ = std::make_unique<Watchdog>();
            spooler_.watchdog_->add(this, deadline_, gaveUp_);
        }
        // Set for each call, refused or not; only the outermost call clears it on its way out.
        cupsSetPasswordCB2(noPassword, nullptr);
        // keepWaiting finds the innermost call through this pointer; the destructor puts back the
        // outer one, so calls must end in the reverse order of their start, as stack objects do.
        spooler_.call_ = this;
    }
    ~Call() {
        if (!refused_) {
            // Removed under the watchdog's mutex before the Call dies, so run never writes the
            // gaveUp_ of a destroyed call.
            spooler_.watchdog_->remove(this);
            // A call within another one waits on that one's time.
            if (!outer_) spooler_.spend(std::chrono::ceil<milliseconds>(SteadyClock::now() - start_));
        }
        spooler_.call_ = outer_;
        if (!outer_) cupsSetPasswordCB2(nullptr, nullptr);
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    // The error of a call made while the server is silent; 0 when it may ask.
    std::uint32_t refused() const { return refused_; }
    // The IPP status of the last request.
    ipp_status_t status() const { return status_; }

    // A connection in the time left, or null with the error.
    Http connect(std::uint32_t& error) {
        const std::string host = cupsServer();
        const int port = ippPort();
        // A local socket needs no look-up.
        http_addrlist_t* addresses = nullptr;
        if (host.empty() || host.front() != '/') {
            addresses = lookUp(host, port, error);
            if (!addresses) return nullptr;
        }
        // Measured after the look-up, which may have used up the time; a look-up that ended right
        // at the deadline fails here with NoAnswer rather than connecting with no time.
        const auto left = msLeft();
        if (left <= 0) {
            gaveUp_ = true;
            error = noted(SpoolError::NoAnswer);
            return nullptr;
        }
        Http http(httpConnect2(host.c_str(), port, addresses, AF_UNSPEC, cupsEncryption(), 1, static_cast<int>(left),
                               nullptr));
        // A failed connect counts as an unreachable server and is remembered for the rest of the
        // action.
        if (!http) {
            error = noted(SpoolError::ServerUnavailable);
            return nullptr;
        }
        // Each new connection is watched and given this call's wait before any request goes out.
        watch(http.get());
        error = SpoolError::None;
        return http;
    }

    // A connection of this call, made in it or in another one: it waits on
    // this call's time, and is cut off at its end.
    void watch(http_t* http) {
        // A refused call has no watchdog entry, so only its timeout is set.
        if (!refused_) spooler_.watchdog_->watch(this, httpGetFd(http));
        waitTimeLeft(http);
    }

    // The error of a step on `http` that failed with `status`: NoAnswer when
    // the server let the time run out, ServerUnavailable when the connection
    // broke off without an answer.
    std::uint32_t failure(http_t* http, ipp_status_t status) {
        // gaveUp_ comes first, since a socket the watchdog cut would otherwise read as a broken
        // connection; an ok status that errorCode maps to 0 still reports GeneralFailure, as the
        // step failed.
        status_ = status;
        if (gaveUp_) return noted(SpoolError::NoAnswer);
        if (http && httpGetStatus(http) == HTTP_STATUS_ERROR) return noted(SpoolError::ServerUnavailable);
        const std::uint32_t error = errorCode(status);
        return noted(error ? error : SpoolError::GeneralFailure);
    }

    // Sends the request (and the file, if any); the response when it
    // succeeded, else null with `error` set.
    Ipp send(http_t* http, ipp_t* req, std::uint32_t& error, const char* resource = "/", const char* file = nullptr) {
        // Any status above the four ok ones is an error, even when a response came back.
        Ipp response(cupsDoFileRequest(http, req, resource, file));
        status_ = cupsLastError();
        if (!response || status_ > IPP_STATUS_OK_EVENTS_COMPLETE) {
            error = failure(http, status_);
            return nullptr;
        }
        error = SpoolError::None;
        return response;
    }

    // One request on a connection of its own; ServerUnavailable when no
    // connection is made.
    Ipp send(ipp_t* req, std::uint32_t& error, const char* resource = "/", const char* file = nullptr) {
        Http http = connect(error);
        if (!http) {
            // No libcups call took the request over, so it is deleted here.
            ippDelete(req);
            return nullptr;
        }
        return send(http.get(), req, error, resource, file);
    }

    // An administrative request (with a PPD file, if any).
    SpoolResult administer(ipp_t* req, const std::string& ppdFile = {}) {
        // A refused call still frees the request; the request goes to the /admin/ resource, and an
        // empty ppdFile sends no file.
        std::uint32_t error = refused_;
        if (error) {
            ippDelete(req);
            return SpoolResult::failed(error);
        }
        Ipp response = send(req, error, "/admin/", ppdFile.empty() ? nullptr : ppdFile.c_str());
        return response ? SpoolResult::success() : SpoolResult::failed(error);
    }

private:
    // Negative once the deadline has passed; callers test for <= 0.
    long long msLeft() const {
        return std::chrono::duration_cast<milliseconds>(deadline_ - SteadyClock::now()).count();
    }

    // The server's addresses, looked up once; a wait for them takes from
    // this call's time. Null with `error` when there are none, or none yet.
    http_addrlist_t* lookUp(const std::string& host, int port, std::uint32_t& error) {
        // Look-ups are cached by server and port for the spooler's life; one still running is
        // shared, so a second call waits on the same thread rather than starting another.
        const std::string key = host + ":" + std::to_string(port);
        std::shared_ptr<Lookup> lookup = spooler_.lookups_[key];
        if (!lookup) {
            lookup = spooler_.lookups_[key] = std::make_shared<Lookup>();
            try {
                // The thread holds its own copies of the resolver, host, port and Lookup and
                // touches nothing of the spooler, so it may outlive the call waiting for it.
                std::thread([lookup, resolve = spooler_.resolver_, host, port] {
                    http_addrlist_t* found = resolve(host, port);
                    std::lock_guard lock(lookup->mutex);
                    lookup->addresses = found;
                    lookup->finished = true;
                    lookup->done.notify_all();
                }).detach();
            } catch (const std::system_error&) {
                spooler_.lookups_.erase(key);
                error = noted(SpoolError::ServerUnavailable);
                return nullptr;
            }
        }
        std::unique_lock lock(lookup->mutex);
        // A wait that runs out keeps the entry, so a later action waits on the same look-up
        // instead of starting another.
        if (!lookup->done.wait_until(lock, deadline_, [&] { return lookup->finished; })) {
            gaveUp_ = true;
            error = noted(SpoolError::NoAnswer);
            return nullptr;
        }
        if (!lookup->addresses) {
            // No such server: the next action looks again.
            lock.unlock();
            spooler_.lookups_.erase(key);
            error = noted(SpoolError::ServerUnavailable);
            return nullptr;
        }
        // The list stays owned by the cached Lookup; callers do not free it.
        return lookup->addresses;
    }

    // A wait for data lasts the time left. libcups reads a response without
    // asking keepWaiting when a wait runs out between two of its parts, so
    // a shorter wait would fail a server that pauses between them; the
    // watchdog cuts a trickle off at the end.
    void waitTimeLeft(http_t* http) {
        // Never below 1 ms, even past the deadline; with 2500 ms left the timeout is 2.5 seconds.
        const milliseconds left = std::max(milliseconds(msLeft()), milliseconds(1));
        httpSetTimeout(http, std::chrono::duration<double>(left).count(), keepWaiting, &spooler_);
    }

    // libcups asks, when a wait runs out, whether to wait on.
    static int keepWaiting(http_t* http, void* data) {
        // The callback gets the spooler, not the call, and reads the innermost call under way;
        // with none it stops the wait.
        Call* call = static_cast<CupsSpooler*>(data)->call_;
        if (!call) return 0;
        // Giving up sets gaveUp_, so failure reports NoAnswer for the step; otherwise the timeout
        // is set again to what remains and libcups waits on.
        if (call->gaveUp_ || call->msLeft() <= 0) {
            call->gaveUp_ = true;
            return 0;
        }
        call->waitTimeLeft(http);
        return 1;
    }

    // A silent server is remembered for the rest of the action.
    std::uint32_t noted(std::uint32_t error) {
        // Only NoAnswer and ServerUnavailable are remembered, tagged with the server named now, so
        // naming another server lifts the refusal.
        if (serverSilent(error)) spooler_.silence_ = Silence{namedServer(), error};
        return error;
    }

    CupsSpooler& spooler_;
    Call* outer_;
    SteadyClock::time_point start_;
    SteadyClock::time_point deadline_;
    // Atomic because the watchdog thread sets it through the `cut` reference given to add while
    // the call's thread reads it.
    std::atomic<bool> gaveUp_{false};
    std::uint32_t refused_ = 0;
    ipp_status_t status_ = IPP_STATUS_OK;
    // Engaged only for a call that is not refused.
    std::optional<LongCall> busy_;
};

// One open handle: the queue name as given and, while a document is spooled, its connection and
// job.
struct CupsSpooler::Open {
    std::string queue;
    Access access = Access::Use;
    // The document being spooled.
    Http document;
    // The job startDocument created; 0 between documents.
    int jobId = 0;
    // How a write of the document failed; 0 while none did.
    std::uint32_t documentError = 0;
};

// A null resolver falls back to systemResolver.
CupsSpooler::CupsSpooler(std::chrono::milliseconds timeLimit, Resolver resolver)
    : limit_(timeLimit), resolver_(resolver ? std::move(resolver) : Resolver(systemResolver)) {}

// Each handle still spooling a document is finished or cancelled in a Call of its own, drawing on
// whatever time the current action has left.
CupsSpooler::~CupsSpooler() {
    for (auto& [h, o] : handles_) {
        if (!o->document) continue;
        Call call(*this);
        finishOpenDocument(*o, call);
    }
}

// Maps an IPP status to a Windows-style code: the four ok statuses give None, any status not
// listed gives GeneralFailure. Not-found and gone give InvalidPrinterName, which deleteQueue reads
// as already deleted and queues as no queues.
std::uint32_t CupsSpooler::errorCode(int ippStatus) {
    switch (static_cast<ipp_status_t>(ippStatus)) {
        case IPP_STATUS_OK:
        case IPP_STATUS_OK_IGNORED_OR_SUBSTITUTED:
        case IPP_STATUS_OK_CONFLICTING:
        case IPP_STATUS_OK_EVENTS_COMPLETE:
            return SpoolError::None;
        case IPP_STATUS_ERROR_NOT_FOUND:
        case IPP_STATUS_ERROR_GONE:
            return SpoolError::InvalidPrinterName;
        case IPP_STATUS_ERROR_FORBIDDEN:
        case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
        case IPP_STATUS_ERROR_NOT_AUTHORIZED:
        case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
        case IPP_STATUS_ERROR_CUPS_ACCOUNT_AUTHORIZATION_FAILED:
            return SpoolError::AccessDenied;
        case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
            return SpoolError::ServerUnavailable;
        case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
            return SpoolError::NotReady;
        case IPP_STATUS_ERROR_BAD_REQUEST:
        case IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES:
            return SpoolError::InvalidParameter;
        default:
            return SpoolError::GeneralFailure;
    }
}

// The state gives Printing or Paused, not accepting jobs gives NotAvailable, and each reason adds
// its table bit; an unknown "-error" reason gives Error and other unknown reasons nothing. A
// stopped, accepting printer with "media-jam-error" gives Paused | PaperJam = 0x9.
std::uint32_t CupsSpooler::printerStatusBits(int printerState, const std::vector<std::string>& reasons,
                                             bool acceptingJobs) {
    std::uint32_t bits = 0;
    if (printerState == IPP_PSTATE_PROCESSING) bits |= PrinterStatus::Printing;
    if (printerState == IPP_PSTATE_STOPPED) bits |= PrinterStatus::Paused;
    if (!acceptingJobs) bits |= PrinterStatus::NotAvailable;
    for (const auto& reason : reasons) {
        std::uint32_t bit = lookup(PrinterReasons, reason);
        if (!bit && hasErrorSuffix(reason)) bit = PrinterStatus::Error;
        bits |= bit;
    }
    return bits;
}

// Stopped and aborted both give Error; pending and states not listed give no state bit. Printer
// reasons count only for a job printing or stopped, so a processing job with the printer reason
// "media-empty-error" gives Printing | PaperOut = 0x50.
std::uint32_t CupsSpooler::jobStatusBits(int jobState, const std::vector<std::string>& reasons,
                                         const std::vector<std::string>& printerReasons) {
    std::uint32_t bits = 0;
    switch (jobState) {
        case IPP_JSTATE_HELD:
            bits |= JobStatus::Paused;
            break;
        case IPP_JSTATE_PROCESSING:
            bits |= JobStatus::Printing;
            break;
        case IPP_JSTATE_STOPPED:
            bits |= JobStatus::Error;
            break;
        case IPP_JSTATE_CANCELED:
            bits |= JobStatus::Deleted;
            break;
        case IPP_JSTATE_ABORTED:
            bits |= JobStatus::Error;
            break;
        case IPP_JSTATE_COMPLETED:
            bits |= JobStatus::Printed;
            break;
        default:
            break;
    }
    for (const auto& reason : reasons) bits |= lookup(JobReasons, reason);
    if (jobState == IPP_JSTATE_PROCESSING || jobState == IPP_JSTATE_STOPPED)
        for (const auto& reason : printerReasons) bits |= lookup(ActiveJobPrinterReasons, reason);
    return bits;
}

// Null for an unknown or closed handle; each method taking a handle checks it first.
CupsSpooler::Open* CupsSpooler::find(QueueHandle handle) {
    auto it = handles_.find(handle);
    return it == handles_.end() ? nullptr : it->second.get();
}

// Asks for the queue's printer-name and accepts only an exact match; a new handle takes the next
// value of next_.
QueueHandle CupsSpooler::open(const std::string& name, Access access, std::uint32_t& error) {
    error = SpoolError::None;
    // An empty name fails before any Call, so it costs no time and marks no server silent.
    if (name.empty()) {
        error = SpoolError::InvalidPrinterName;
        return 0;
    }
    Call call(*this);
    if ((error = call.refused())) return 0;
    auto o = std::make_unique<Open>();
    o->queue = name;
    o->access = access;
    ipp_t* req = request(IPP_OP_GET_PRINTER_ATTRIBUTES, name);
    requestAttributes(req, {"printer-name"});
    Ipp response = call.send(req, error);
    // A queue that does not exist answers not-found, which errorCode turns into
    // InvalidPrinterName.
    if (!response) return 0;
    // The scheduler finds queues whatever the letter case; we do not.
    if (text(response.get(), "printer-name") != name) {
        error = SpoolError::InvalidPrinterName;
        return 0;
    }
    QueueHandle h = next_++;
    handles_[h] = std::move(o);
    return h;
}

// A document still open is finished, or its job cancelled after a failed write, before the handle
// goes.
void CupsSpooler::close(QueueHandle handle) {
    auto it = handles_.find(handle);
    if (it == handles_.end()) return;
    if (it->second->document) {
        Call call(*this);
        finishOpenDocument(*it->second, call);
    }
    handles_.erase(it);
}

SpoolResult CupsSpooler::readPrinter(QueueHandle handle, PrinterRecord& record) {
    Open* o = find(handle);
    // An unknown handle fails with `early` set, as before any read; a refused or failed request
    // does not set it.
    if (!o) return SpoolResult::failed(SpoolError::InvalidHandle, true);
    Call call(*this);
    if (std::uint32_t refused = call.refused()) return SpoolResult::failed(refused);
    ipp_t* req = request(IPP_OP_GET_PRINTER_ATTRIBUTES, o->queue);
    requestAttributes(req, {"printer-name", "printer-make-and-model", "device-uri", "printer-state",
                            "printer-state-reasons", "printer-is-accepting-jobs"});
    std::uint32_t error = 0;
    Ipp response = call.send(req, error);
    if (!response) return SpoolResult::failed(error);
    PrinterRecord r;
    r.name = text(response.get(), "printer-name");
    r.driver = text(response.get(), "printer-make-and-model");
    r.port = text(response.get(), "device-uri");
    ipp_attribute_t* state = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM);
    ipp_attribute_t* accepting = ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    // A missing printer-state reads as idle and a missing printer-is-accepting-jobs as accepting,
    // so neither then sets a bit.
    r.status = printerStatusBits(state ? ippGetInteger(state, 0) : IPP_PSTATE_IDLE,
                                 keywords(ippFindAttribute(response.get(), "printer-state-reasons", IPP_TAG_KEYWORD)),
                                 accepting ? ippGetBoolean(accepting, 0) != 0 : true);
    record = std::move(r);
    return SpoolResult::success();
}

SpoolResult CupsSpooler::readJobs(QueueHandle handle, std::vector<JobRecord>& jobs) {
    Open* o = find(handle);
    if (!o) return SpoolResult::failed(SpoolError::InvalidHandle, true);
    Call call(*this);
    return jobsOf(*o, call, jobs);
}

// Two requests on one connection: the printer's reasons first, as jobStatusBits needs them for the
// job being printed, then the jobs not yet completed.
SpoolResult CupsSpooler::jobsOf(Open& o, Call& call, std::vector<JobRecord>& jobs) {
    if (std::uint32_t refused = call.refused()) return SpoolResult::failed(refused);
    std::uint32_t error = 0;
    Http http = call.connect(error);
    if (!http) return SpoolResult::failed(error);

    ipp_t* preq = request(IPP_OP_GET_PRINTER_ATTRIBUTES, o.queue);
    requestAttributes(preq, {"printer-state-reasons"});
    Ipp printer = call.send(http.get(), preq, error);
    if (!printer) return SpoolResult::failed(error);
    const auto printerReasons = keywords(ippFindAttribute(printer.get(), "printer-state-reasons", IPP_TAG_KEYWORD));

    ipp_t* req = request(IPP_OP_GET_JOBS, o.queue);
    // "not-completed" leaves finished jobs out; jobOutcome asks for those one by one.
    ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
    requestAttributes(req,
                      {"job-id", "job-name", "job-state", "job-state-reasons", "job-impressions", "job-media-sheets"});
    Ipp response = call.send(http.get(), req, error);
    if (!response) return SpoolResult::failed(error);

    std::vector<JobRecord> out;
    // One job per group of job attributes.
    ipp_attribute_t* a = ippFirstAttribute(response.get());
    while (a) {
        while (a && ippGetGroupTag(a) != IPP_TAG_JOB) a = ippNextAttribute(response.get());
        if (!a) break;
        JobRecord j;
        // A group without job-state counts as pending, which sets no state bit.
        int state = IPP_JSTATE_PENDING;
        std::vector<std::string> reasons;
        std::uint32_t impressions = 0, sheets = 0;
        for (; a && ippGetGroupTag(a) == IPP_TAG_JOB; a = ippNextAttribute(response.get())) {
            const char* name = ippGetName(a);
            if (!name) continue;
            if (!std::strcmp(name, "job-id"))
                j.id = static_cast<std::uint32_t>(ippGetInteger(a, 0));
            else if (!std::strcmp(name, "job-name")) {
                if (const char* s = ippGetString(a, 0, nullptr)) j.document = s;
            } else if (!std::strcmp(name, "job-state"))
                state = ippGetInteger(a, 0);
            else if (!std::strcmp(name, "job-state-reasons"))
                reasons = keywords(a);
            else if (!std::strcmp(name, "job-impressions"))
                impressions = static_cast<std::uint32_t>(std::max(0, ippGetInteger(a, 0)));
            else if (!std::strcmp(name, "job-media-sheets"))
                sheets = static_cast<std::uint32_t>(std::max(0, ippGetInteger(a, 0)));
        }
        j.status = jobStatusBits(state, reasons, printerReasons);
        // Impressions win; sheets are used only when impressions are absent or zero.
        j.totalPages = impressions ? impressions : sheets;
        // A group without a job-id is dropped, since no later call could name that job.
        if (j.id) out.push_back(std::move(j));
    }
    jobs = std::move(out);
    return SpoolResult::success();
}

SpoolResult CupsSpooler::deleteJob(QueueHandle handle, std::uint32_t jobId) {
    Open* o = find(handle);
    if (!o) return SpoolResult::failed(SpoolError::InvalidHandle);
    Call call(*this);
    // Only a job of this queue.
    std::vector<JobRecord> jobs;
    // Listing and cancelling share this Call's deadline; a job already finished, or not of this
    // queue, is refused with InvalidParameter before anything is cancelled.
    if (SpoolResult r = jobsOf(*o, call, jobs); !r.ok()) return r;
    if (std::none_of(jobs.begin(), jobs.end(), [&](const JobRecord& j) { return j.id == jobId; }))
        return SpoolResult::failed(SpoolError::InvalidParameter);
    ipp_t* req = request(IPP_OP_CANCEL_JOB, o->queue);
    ippAddInteger(req, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", static_cast<int>(jobId));
    std::uint32_t error = 0;
    Ipp response = call.send(req, error);
    return response ? SpoolResult::success() : SpoolResult::failed(error);
}

// Its error is dropped: it runs only after another failure, which the caller reports.
void CupsSpooler::cancelJob(Call& call, const std::string& queue, int jobId) {
    ipp_t* req = request(IPP_OP_CANCEL_JOB, queue);
    ippAddInteger(req, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    std::uint32_t error = 0;
    call.send(req, error);
}

// lastJobId is cleared first, so it reads 0 whenever this document fails. The job is created, then
// its raw document is started as the last one; the connection stays in Open::document for write
// and endDocument.
SpoolResult CupsSpooler::startDocument(QueueHandle handle, const std::string& documentName) {
    setLastJobId(0);
    Open* o = find(handle);
    if (!o) return SpoolResult::failed(SpoolError::InvalidHandle);
    // One document per handle at a time.
    if (o->document) return SpoolResult::failed(SpoolError::InvalidParameter);
    Call call(*this);
    if (std::uint32_t refused = call.refused()) return SpoolResult::failed(refused);
    std::uint32_t error = 0;
    Http http = call.connect(error);
    if (!http) return SpoolResult::failed(error);
    int job = cupsCreateJob(http.get(), o->queue.c_str(), documentName.c_str(), 0, nullptr);
    // cupsCreateJob returns 0 on failure and leaves the status in cupsLastError.
    if (job <= 0) return SpoolResult::failed(call.failure(http.get(), cupsLastError()));
    if (cupsStartDocument(http.get(), o->queue.c_str(), job, documentName.c_str(), CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
        error = call.failure(http.get(), cupsLastError());
        // The job that was created but not started is cancelled, unless the server was found
        // silent.
        if (!serverSilent(error)) cancelJob(call, o->queue, job);
        return SpoolResult::failed(error);
    }
    o->document = std::move(http);
    o->jobId = job;
    o->documentError = 0;
    return SpoolResult::success();
}

// Pages need no request; only the handle's state is checked, and endPage does the same.
SpoolResult CupsSpooler::startPage(QueueHandle handle) {
    Open* o = find(handle);
    if (!o) return SpoolResult::failed(SpoolError::InvalidHandle);
    if (!o->document) return SpoolResult::failed(SpoolError::InvalidParameter);
    return SpoolResult::success();
}

SpoolResult CupsSpooler::write(QueueHandle handle, const std::string& bytes, std::size_t& written) {
    written = 0;
    Open* o = find(handle);
    if (!o) return SpoolResult::failed(SpoolError::InvalidHandle);
    // After a failed write the document takes no more writes; endDocument then fails with that
    // write's error.
    if (!o->document || o->documentError) return SpoolResult::failed(SpoolError::InvalidParameter);
    // A write of nothing would end the request body.
    if (bytes.empty()) return SpoolResult::success();
    Call call(*this);
    // A refusal is kept as the document's error too, so the rest of the document is not sent.
    if ((o->documentError = call.refused())) return SpoolResult::failed(o->documentError);
    // The connection was made by startDocument's call; watching it gives it this call's deadline
    // and lets the watchdog cut it.
    call.watch(o->document.get());
    if (cupsWriteRequestData(o->document.get(), bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE) {
        // A failed write has no IPP status, so failure gets an internal error, which errorCode
        // maps to GeneralFailure unless the time ran out or the connection broke.
        o->documentError = call.failure(o->document.get(), IPP_STATUS_ERROR_INTERNAL);
        return SpoolResult::failed(o->documentError);
    }
    // A write either takes every byte or none, so `written` is 0 or the whole size.
    written = bytes.size();
    return SpoolResult::success();
}

SpoolResult CupsSpooler::endPage(QueueHandle handle) { return startPage(handle); }

// The document's connection is released in every case, and lastJobId is set only on success.
SpoolResult CupsSpooler::endDocument(QueueHandle handle) {
    Open* o = find(handle);
    if (!o) return SpoolResult::failed(SpoolError::InvalidHandle);
    if (!o->document) return SpoolResult::failed(SpoolError::InvalidParameter);
    Call call(*this);
    // A failed write or a refusal skips the finish and goes straight to cancelling.
    std::uint32_t error = o->documentError ? o->documentError : call.refused();
    if (!error) {
        call.watch(o->document.get());
        const ipp_status_t status = cupsFinishDocument(o->document.get(), o->queue.c_str());
        // A response cut off reads as no error at all.
        if (status > IPP_STATUS_OK_EVENTS_COMPLETE || httpGetStatus(o->document.get()) != HTTP_STATUS_OK)
            error = call.failure(o->document.get(), status);
    }
    o->document.reset();
    if (error) {
        // Leave no half-spooled job behind, unless the server cannot be told.
        if (!serverSilent(error)) cancelJob(call, o->queue, o->jobId);
        o->jobId = 0;
        return SpoolResult::failed(error);
    }
    setLastJobId(static_cast<std::uint32_t>(o->jobId));
    o->jobId = 0;
    return SpoolResult::success();
}

namespace {

// Only the three end states give an outcome; pending, held, processing and stopped jobs all read
// as Pending.
JobOutcome outcomeOf(int jobState) {
    switch (jobState) {
        case IPP_JSTATE_COMPLETED:
            return JobOutcome::Completed;
        case IPP_JSTATE_CANCELED:
            return JobOutcome::Canceled;
        case IPP_JSTATE_ABORTED:
            return JobOutcome::Aborted;
        default:
            return JobOutcome::Pending;
    }
}

// The lease an answer grants, where it says.
std::optional<int> leaseIn(ipp_t* response) {
    ipp_attribute_t* a = ippFindAttribute(response, "notify-lease-duration", IPP_TAG_INTEGER);
    if (!a) return std::nullopt;
    return ippGetInteger(a, 0);
}

}  // namespace

// A queue already watched only gains a watcher, so each successful watchJobs needs one
// unwatchJobs. Otherwise an ippget pull subscription to job-completed and job-state-changed events
// is created, asking for a lease of WatchLeaseSeconds.
SpoolResult CupsSpooler::watchJobs(const std::string& queue) {
    if (queue.empty()) return SpoolResult::failed(SpoolError::InvalidPrinterName);
    if (auto w = watches_.find(queue); w != watches_.end()) {
        ++w->second.watchers;
        return SpoolResult::success();
    }
    Call call(*this);
    if (std::uint32_t refused = call.refused()) return SpoolResult::failed(refused);
    ipp_t* req = request(IPP_OP_CREATE_PRINTER_SUBSCRIPTIONS, queue);
    ippAddString(req, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-pull-method", nullptr, "ippget");
    const char* events[] = {"job-completed", "job-state-changed"};
    ippAddStrings(req, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-events", 2, nullptr, events);
    ippAddInteger(req, IPP_TAG_SUBSCRIPTION, IPP_TAG_INTEGER, "notify-lease-duration", WatchLeaseSeconds);
    std::uint32_t error = 0;
    Ipp response = call.send(req, error);
    if (!response) return SpoolResult::failed(error);
    ipp_attribute_t* id = ippFindAttribute(response.get(), "notify-subscription-id", IPP_TAG_INTEGER);
    // An answer without a subscription id reads as a server that keeps no events.
    if (!id) return SpoolResult::failed(SpoolError::NotSupported);
    const int subscription = ippGetInteger(id, 0);
    // The server may grant a shorter lease than asked, and need not say so
    // in its answer: then it is asked.
    std::optional<int> lease = leaseIn(response.get());
    if (!lease) {
        ipp_t* ask = request(IPP_OP_GET_SUBSCRIPTION_ATTRIBUTES, queue);
        ippAddInteger(ask, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-id", subscription);
        requestAttributes(ask, {"notify-lease-duration"});
        if (Ipp attributes = call.send(ask, error)) lease = leaseIn(attributes.get());
        if (!lease) {
            // The subscription is cancelled unless the server is silent; error is None when the
            // server answered without a lease, and that reports NotSupported.
            if (!serverSilent(error)) cancelSubscription(call, queue, subscription);
            return SpoolResult::failed(error ? error : SpoolError::NotSupported);
        }
    }
    Watch& w = watches_[queue];
    w.subscription = subscription;
    // A negative lease is kept as 0, which watchLease reports as a watch kept until unwatched.
    w.lease = std::chrono::seconds(std::max(0, *lease));
    w.watchers = 1;
    return SpoolResult::success();
}

// Only the last watcher ends the subscription; the entry is erased first, so the watch ends here
// even when the cancel is refused or fails.
void CupsSpooler::unwatchJobs(const std::string& queue) {
    auto w = watches_.find(queue);
    if (w == watches_.end() || --w->second.watchers > 0) return;
    const int subscription = w->second.subscription;
    watches_.erase(w);
    // A server that does not answer ends it when its lease runs out.
    Call call(*this);
    if (call.refused()) return;
    cancelSubscription(call, queue, subscription);
}

std::chrono::seconds CupsSpooler::watchLease(const std::string& queue) const {
    auto w = watches_.find(queue);
    return w == watches_.end() ? std::chrono::seconds(0) : w->second.lease;
}

// Asks for another WatchLeaseSeconds; when the answer states no lease, the previous one is kept.
SpoolResult CupsSpooler::renewWatch(const std::string& queue) {
    auto w = watches_.find(queue);
    if (w == watches_.end()) return SpoolResult::failed(SpoolError::InvalidParameter);
    Call call(*this);
    if (std::uint32_t refused = call.refused()) return SpoolResult::failed(refused);
    ipp_t* req = request(IPP_OP_RENEW_SUBSCRIPTION, queue);
    ippAddInteger(req, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-id", w->second.subscription);
    ippAddInteger(req, IPP_TAG_SUBSCRIPTION, IPP_TAG_INTEGER, "notify-lease-duration", WatchLeaseSeconds);
    std::uint32_t error = 0;
    Ipp response = call.send(req, error);
    if (!response) return SpoolResult::failed(error);
    if (const std::optional<int> lease = leaseIn(response.get()))
        w->second.lease = std::chrono::seconds(std::max(0, *lease));
    return SpoolResult::success();
}

void CupsSpooler::cancelSubscription(Call& call, const std::string& queue, int subscription) {
    ipp_t* req = request(IPP_OP_CANCEL_SUBSCRIPTION, queue);
    ippAddInteger(req, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-id", subscription);
    std::uint32_t error = 0;
    call.send(req, error);
}

// Pulls the watch's events from nextEvent on, so each event is read once. Only end states
// (canceled and up) are kept in `ends`, by job id; a later end of the same job overwrites the
// earlier one.
bool CupsSpooler::readEvents(Call& call, const std::string& queue, Watch& watch, std::uint32_t& error) {
    ipp_t* req = request(IPP_OP_GET_NOTIFICATIONS, queue);
    ippAddInteger(req, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-ids", watch.subscription);
    ippAddInteger(req, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-sequence-numbers", watch.nextEvent);
    Ipp response = call.send(req, error);
    if (!response) return false;
    // One event per group of event notification attributes.
    ipp_attribute_t* a = ippFirstAttribute(response.get());
    while (a) {
        while (a && ippGetGroupTag(a) != IPP_TAG_EVENT_NOTIFICATION) a = ippNextAttribute(response.get());
        if (!a) break;
        int sequence = 0, job = 0, state = 0;
        for (; a && ippGetGroupTag(a) == IPP_TAG_EVENT_NOTIFICATION; a = ippNextAttribute(response.get())) {
            const char* name = ippGetName(a);
            if (!name) continue;
            if (!std::strcmp(name, "notify-sequence-number"))
                sequence = ippGetInteger(a, 0);
            else if (!std::strcmp(name, "notify-job-id"))
                job = ippGetInteger(a, 0);
            else if (!std::strcmp(name, "job-state"))
                state = ippGetInteger(a, 0);
        }
        // With nextEvent at 3 and events 3 to 5 read, the next pull asks from 6.
        watch.nextEvent = std::max(watch.nextEvent, sequence + 1);
        if (job > 0 && state >= IPP_JSTATE_CANCELED) watch.ends[static_cast<std::uint32_t>(job)] = state;
    }
    return true;
}

// The job's state is asked first; only a not-found answer turns to the watch of its queue. A job
// the server forgot gives Completed when the watch saw it complete, Unknown without a watch, and
// Failed when the watch saw no end.
JobOutcome CupsSpooler::jobOutcome(const std::string& queue, std::uint32_t jobId) {
    if (queue.empty() || jobId == 0) return JobOutcome::Unknown;
    Call call(*this);
    if (call.refused()) return JobOutcome::NoAnswer;
    ipp_t* req = request(IPP_OP_GET_JOB_ATTRIBUTES, queue);
    ippAddInteger(req, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", static_cast<int>(jobId));
    requestAttributes(req, {"job-state"});
    std::uint32_t error = 0;
    Ipp response = call.send(req, error);
    if (response) {
        ipp_attribute_t* state = ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM);
        return state ? outcomeOf(ippGetInteger(state, 0)) : JobOutcome::Failed;
    }
    if (serverSilent(error)) return JobOutcome::NoAnswer;
    // Other errors, such as access denied, give Failed; Unknown is kept for a forgotten job of an
    // unwatched queue.
    if (call.status() != IPP_STATUS_ERROR_NOT_FOUND) return JobOutcome::Failed;
    // The server no longer knows the job: its end is in the events of its queue.
    auto w = watches_.find(queue);
    if (w == watches_.end()) return JobOutcome::Unknown;
    if (!readEvents(call, queue, w->second, error))
        return serverSilent(error) ? JobOutcome::NoAnswer : JobOutcome::Failed;
    auto end = w->second.ends.find(jobId);
    return end == w->second.ends.end() ? JobOutcome::Failed : outcomeOf(end->second);
}

// Ends a document left open by close or the destructor: finished when every write succeeded, else
// its job cancelled unless the server is silent. The finish's result is not checked, and lastJobId
// is left alone.
void CupsSpooler::finishOpenDocument(Open& o, Call& call) {
    if (!o.document) return;
    const std::uint32_t error = o.documentError ? o.documentError : call.refused();
    if (error) {
        o.document.reset();
        if (!serverSilent(error)) cancelJob(call, o.queue, o.jobId);
    } else {
        call.watch(o.document.get());
        cupsFinishDocument(o.document.get(), o.queue.c_str());
        o.document.reset();
    }
    o.jobId = 0;
}

QueueList CupsSpooler::queues() {
    QueueList list;
    Call call(*this);
    if (std::uint32_t refused = call.refused()) {
        list.result = SpoolResult::failed(refused);
        return list;
    }
    ipp_t* req = request(IPP_OP_CUPS_GET_PRINTERS, {});
    requestAttributes(req, {"printer-name"});
    std::uint32_t error = 0;
    Ipp response = call.send(req, error);
    // A server without queues answers "not found".
    if (!response && error != SpoolError::InvalidPrinterName) {
        list.result = SpoolResult::failed(error);
        return list;
    }
    // A not-found answer gives a successful empty list.
    if (!response) return list;
    for (ipp_attribute_t* a = ippFindAttribute(response.get(), "printer-name", IPP_TAG_NAME); a;
         a = ippFindNextAttribute(response.get(), "printer-name", IPP_TAG_NAME))
        if (const char* s = ippGetString(a, 0, nullptr)) list.names.emplace_back(s);
    return list;
}

// Needs a name and a device URI. The queue is set idle and accepting, and the request goes to
// /admin/ with the PPD file as its body when one is given.
SpoolResult CupsSpooler::addQueue(const QueueSpec& spec) {
    if (spec.name.empty() || spec.deviceUri.empty()) return SpoolResult::failed(SpoolError::InvalidParameter);
    ipp_t* req = request(IPP_OP_CUPS_ADD_MODIFY_PRINTER, spec.name);
    ippAddString(req, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, spec.deviceUri.c_str());
    // "raw" drops the PPD of an existing queue of that name.
    if (spec.ppdFile.empty()) ippAddString(req, IPP_TAG_PRINTER, IPP_TAG_NAME, "ppd-name", nullptr, "raw");
    if (!spec.info.empty())
        ippAddString(req, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-info", nullptr, spec.info.c_str());
    if (!spec.errorPolicy.empty())
        ippAddString(req, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-error-policy", nullptr, spec.errorPolicy.c_str());
    ippAddBoolean(req, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
    ippAddInteger(req, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
    // administer frees the request even when the call is refused.
    return Call(*this).administer(req, spec.ppdFile);
}

SpoolResult CupsSpooler::deleteQueue(const std::string& name) {
    if (name.empty()) return SpoolResult::failed(SpoolError::InvalidPrinterName);
    SpoolResult r = Call(*this).administer(request(IPP_OP_CUPS_DELETE_PRINTER, name));
    // A queue that does not exist is already gone, which counts as success.
    if (r.error == SpoolError::InvalidPrinterName) return SpoolResult::success();
    return r;
}

// Asks only for the usb, parallel and serial schemes, then filters the answer again with
// isLocalDeviceUri.
DeviceList CupsSpooler::localDevices() {
    DeviceList list;
    Call call(*this);
    if (std::uint32_t refused = call.refused()) {
        list.result = SpoolResult::failed(refused);
        return list;
    }
    ipp_t* req = request(IPP_OP_CUPS_GET_DEVICES, {});
    const char* schemes[] = {"usb", "parallel", "serial"};
    ippAddStrings(req, IPP_TAG_OPERATION, IPP_TAG_NAME, "include-schemes", 3, nullptr, schemes);
    // The server looks for devices for at most half the time the call may take.
    const auto search = std::chrono::duration_cast<std::chrono::seconds>(timeLeft() / 2).count();
    ippAddInteger(req, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "timeout", static_cast<int>(std::max<long long>(1, search)));
    std::uint32_t error = 0;
    Ipp response = call.send(req, error);
    if (!response) {
        list.result = SpoolResult::failed(error);
        return list;
    }
    // One device per group of printer attributes.
    ipp_attribute_t* a = ippFirstAttribute(response.get());
    while (a) {
        while (a && ippGetGroupTag(a) != IPP_TAG_PRINTER) a = ippNextAttribute(response.get());
        if (!a) break;
        LocalDevice d;
        for (; a && ippGetGroupTag(a) == IPP_TAG_PRINTER; a = ippNextAttribute(response.get())) {
            const char* name = ippGetName(a);
            const char* value = ippGetString(a, 0, nullptr);
            // Attributes without a string value are skipped, so a device missing one keeps that
            // field empty.
            if (!name || !value) continue;
            if (!std::strcmp(name, "device-class"))
                d.deviceClass = value;
            else if (!std::strcmp(name, "device-uri"))
                d.uri = value;
            else if (!std::strcmp(name, "device-make-and-model"))
                d.makeAndModel = value;
            else if (!std::strcmp(name, "device-id"))
                d.deviceId = value;
            else if (!std::strcmp(name, "device-info"))
                d.info = value;
        }
        // A device whose URI fails isLocalDeviceUri is dropped.
        if (isLocalDeviceUri(d.uri)) list.devices.push_back(std::move(d));
    }
    return list;
}

// Empty for an unset server, a local socket or localhost; the port is added only when it is not
// IPP's default, so a host on port 8631 gives "host:8631".
std::string CupsSpooler::serverName() const {
    const std::string host = cupsServer();
    if (host.empty() || host.front() == '/' || host == "localhost") return {};
    const int port = ippPort();
    return port == IPP_PORT ? host : host + ":" + std::to_string(port);
}

// Calls the base to reset the spent time, as overrides must, and forgets the remembered silence.
void CupsSpooler::newAction() {
    Spooler::newAction();
    silence_.reset();
}

// True only while the silent server is the one named now.
bool CupsSpooler::silentInAction() const { return silence_ && silence_->server == namedServer(); }

// Remembered as NoAnswer for the server named now; the later calls of this action are refused with
// it.
void CupsSpooler::noteSilence() { silence_ = Silence{namedServer(), SpoolError::NoAnswer}; }

// A refusal or failure gives an empty name, which currentPrinter then keeps as the current
// printer.
std::string CupsSpooler::defaultQueue() {
    Call call(*this);
    if (call.refused()) return {};
    ipp_t* req = request(IPP_OP_CUPS_GET_DEFAULT, {});
    requestAttributes(req, {"printer-name"});
    std::uint32_t error = 0;
    Ipp response = call.send(req, error);
    if (!response) return {};
    return text(response.get(), "printer-name").value_or(std::string{});
}

}  // namespace platform
