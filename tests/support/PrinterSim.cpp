/*
 * Starts programs as child processes with their output piped back. A program is either run to
 * completion under a timeout, or, for the printer simulator, kept alive for the length of a test.
 * The simulator's stdout is a line protocol: handleLine parses port and job lines as they are
 * read, and a "ready" line ends construction. readLine buffers the pipe and waits against a
 * deadline. The constructor, waitForJobs and reap all pull lines through readLine, so job reports
 * seen at any of those points are recorded. stop sends SIGTERM, and reap drains the pipe to end of
 * file before collecting the exit code.
 */
#include "support/PrinterSim.h"
#include "support/ServerProcess.h"
#include "support/ServerTime.h"
#include "support/SnmpReplies.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

#ifndef QUILL_BIN_DIR
#error "QUILL_BIN_DIR must name the program folder"
#endif

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// Child gets outFd as stdout and errFd (or the inherited one) as stderr.
pid_t spawn(const std::filesystem::path& program, const std::vector<std::string>& args, int outFd, int errFd,
            const std::filesystem::path& cwd = {}) {
    // The strings in `all` must outlive execv because argv points into them; argv ends with the
    // null pointer that execv requires.
    std::vector<std::string> all;
    all.push_back(program.string());
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // no orphans if the test dies
        ::dup2(outFd, STDOUT_FILENO);
        // An errFd of -1 leaves the child's stderr as the test's own. dup2 makes copies without
        // close-on-exec, while the pipe ends themselves, made with O_CLOEXEC, close at exec.
        if (errFd >= 0) ::dup2(errFd, STDERR_FILENO);
        // Exit codes 126 and 127 tell a failed chdir apart from a failed execv.
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    return pid;
}

int waitExit(pid_t pid) {
    int status = 0;
    // Retries waits that a signal interrupted; any other failure gives -1.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A child killed by a signal reports 128 plus the signal number, so SIGKILL (9) gives 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

void makePipe(int fds[2]) {
    if (::pipe2(fds, O_CLOEXEC) < 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
}

}  // namespace

ProgramResult runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                         std::chrono::milliseconds timeout, const std::filesystem::path& cwd) {
    int out[2], err[2];
    makePipe(out);
    makePipe(err);
    // The parent closes its write ends right after the spawn, so each read end reports end of file
    // once no process holds a write end any more.
    const pid_t pid = spawn(program, args, out[1], err[1], cwd);
    ::close(out[1]);
    ::close(err[1]);

    ProgramResult result;
    const auto deadline = Clock::now() + timeout;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    while (open > 0) {
        const int rc = ::poll(fds, 2, msUntil(deadline));
        if (rc < 0 && errno == EINTR) continue;
        // Zero from poll means the deadline has passed: the child is killed and the output read so
        // far is kept. The read ends are closed below, and waitExit then reaps the killed child.
        if (rc <= 0) {
            result.timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // Closed pipes are marked -1, which poll skips.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buf[4096];
            const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                // End of file or a read error closes that pipe. The loop ends when both are
                // closed, which is how the child's normal exit is noticed.
                --open;
            }
        }
    }
    for (auto& f : fds)
        if (f.fd >= 0) ::close(f.fd);
    // Blocks until the child has exited; after a timeout, the SIGKILL above ends the child.
    result.exitCode = waitExit(pid);
    return result;
}

void PrinterSim::answerOn(TrackedSockets& sockets) const {
    if (!options_.snmp) return;
    sockets.answers(options_.address, udpPort_, [this](const std::string& request) -> std::size_t {
        // No replies are expected while the simulator is not running, or when the request's
        // community differs from the one it was given. The default here matches the simulator's
        // own default.
        if (pid_ <= 0 || snmp::community(request) != options_.community.value_or("tamrel")) return 0;
        // Bad replies from another port or address never reach the asker's socket.
        std::size_t replies = options_.genuineReply ? 1 : 0;
        for (const auto& mode : options_.misreplies)
            if (!mode.starts_with("foreign-")) ++replies;
        return replies;
    });
}

std::filesystem::path PrinterSim::binary() { return std::filesystem::path(QUILL_BIN_DIR) / "printer-sim"; }

ProgramResult PrinterSim::run(const std::vector<std::string>& args, std::chrono::milliseconds timeout) {
    return runProgram(binary(), args, timeout);
}

PrinterSim::PrinterSim(PrinterSimOptions options, std::chrono::milliseconds startTimeout)
    : options_(std::move(options)) {
    // Made first, so a failure later in construction can remove it through cleanup.
    jobsDir_ = makeTempFolder("printer-sim");

    std::vector<std::string> args = {"--address", options_.address, "--tcp-port", std::to_string(options_.tcpPort),
                                     "--jobs",    jobsDir_.string()};
    if (options_.snmp) {
        args.insert(args.end(), {"--snmp-port", std::to_string(options_.snmpPort)});
    } else {
        args.push_back("--no-snmp");
    }
    auto add = [&](const char* name, const std::optional<std::string>& value) {
        if (value) args.insert(args.end(), {name, *value});
    };
    add("--community", options_.community);
    add("--sysdescr", options_.sysDescr);
    add("--line1", options_.line1);
    add("--line2", options_.line2);
    if (options_.delayReplyMs) args.insert(args.end(), {"--delay-reply", std::to_string(*options_.delayReplyMs)});
    for (const auto& mode : options_.misreplies) args.insert(args.end(), {"--misreply", mode});
    if (!options_.genuineReply) args.push_back("--no-genuine-reply");
    // Always passed, so foreign-address misreplies have a second loopback address to come from.
    args.insert(args.end(), {"--foreign-address", options_.foreignAddress.value_or(otherLoopback(options_.address))});
    args.insert(args.end(), options_.extraArgs.begin(), options_.extraArgs.end());

    int out[2];
    try {
        makePipe(out);
        // Passing -1 keeps the test's own stderr; only stdout carries the protocol.
        pid_ = spawn(binary(), args, out[1], -1);
    } catch (...) {
        // The destructor will not run after a throw from the constructor, so cleanup removes the
        // jobs folder here.
        cleanup();
        throw;
    }
    ::close(out[1]);
    // The parent's write end is closed so that readLine sees end of file when the simulator exits.
    out_ = out[0];

    const auto deadline = Clock::now() + startTimeout;
    bool ready = false;
    while (!ready) {
        // Lines before "ready", such as the reported ports, go through handleLine, so tcpPort_ and
        // udpPort_ are set by the time construction ends.
        auto line = readLine(deadline);
        if (!line) break;
        ready = *line == "ready";
        if (!ready) handleLine(*line);
    }
    if (!ready) {
        // Read before stop, which drains the pipe to end of file, so it tells an early exit apart
        // from a timeout.
        const bool exited = eof_;
        const int code = stop(1s);
        cleanup();
        throw std::runtime_error(exited ? "printer-sim exited before ready, code " + std::to_string(code)
                                        : "printer-sim not ready in time");
    }
}

PrinterSim::~PrinterSim() {
    // If stop was already called, this only returns the saved exit code.
    stop();
    cleanup();
}

void PrinterSim::cleanup() {
    std::error_code ec;
    if (!jobsDir_.empty()) std::filesystem::remove_all(jobsDir_, ec);
}

std::optional<std::string> PrinterSim::readLine(Clock::time_point deadline) {
    for (;;) {
        // Complete lines already buffered are returned first, even after end of file; a final line
        // with no newline is never returned.
        const auto newline = buffer_.find('\n');
        if (newline != std::string::npos) {
            std::string line = buffer_.substr(0, newline);
            buffer_.erase(0, newline + 1);
            return line;
        }
        if (eof_ || out_ < 0) return std::nullopt;
        pollfd p{out_, POLLIN, 0};
        const int rc = ::poll(&p, 1, msUntil(deadline));
        if (rc < 0 && errno == EINTR) continue;
        // A timeout returns nullopt without setting eof_, so callers can tell a timeout from end
        // of file.
        if (rc <= 0) return std::nullopt;
        char buf[4096];
        const ssize_t n = ::read(out_, buf, sizeof buf);
        // EINTR and EAGAIN just retry; zero, or any other error, marks end of file.
        if (n > 0)
            buffer_.append(buf, static_cast<std::size_t>(n));
        else if (n == 0 || (errno != EINTR && errno != EAGAIN))
            eof_ = true;
    }
}

void PrinterSim::handleLine(const std::string& line) {
    // "tcp P", "udp P", "job N BYTES PATH"; anything else is ignored.
    auto number = [](std::string_view text, std::uint64_t& value) {
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Accepts only when the whole text is digits of a value that fits, so "80" passes but
        // "80x" and "" do not.
        return ec == std::errc{} && end == text.data() + text.size();
    };
    const std::string_view view(line);
    const auto space1 = view.find(' ');
    if (space1 == std::string_view::npos) return;
    const auto kind = view.substr(0, space1);
    const auto rest = view.substr(space1 + 1);
    std::uint64_t value = 0;
    if (kind == "tcp" || kind == "udp") {
        // Port numbers above 65535 are ignored rather than truncated.
        if (!number(rest, value) || value > 65535) return;
        (kind == "tcp" ? tcpPort_ : udpPort_) = static_cast<std::uint16_t>(value);
    } else if (kind == "job") {
        const auto space2 = rest.find(' ');
        if (space2 == std::string_view::npos) return;
        // For rest "3 1024 /a b.prn": space2 is 1, space3 is 6, the number is 3, the size is 1024
        // and the path is "/a b.prn". The path runs to the end of the line, so it may contain
        // spaces.
        const auto space3 = rest.find(' ', space2 + 1);
        if (space3 == std::string_view::npos) return;
        std::uint64_t size = 0;
        if (!number(rest.substr(0, space2), value) || !number(rest.substr(space2 + 1, space3 - space2 - 1), size))
            return;
        SimJob job;
        job.number = static_cast<unsigned>(value);
        job.size = static_cast<std::size_t>(size);
        job.path = std::string(rest.substr(space3 + 1));
        jobs_.push_back(std::move(job));
    }
}

::testing::AssertionResult PrinterSim::waitForJobs(std::size_t count, std::chrono::milliseconds timeout) {
    // Reads lines until enough job reports have arrived. Jobs already reported count toward the
    // total, so a second call with the same count returns at once.
    const auto deadline = Clock::now() + timeout;
    while (jobs_.size() < count) {
        auto line = readLine(deadline);
        if (!line)
            return ::testing::AssertionFailure() << "the printer simulator reported " << jobs_.size() << " of " << count
                                                 << " jobs within " << timeout.count() << " ms";
        handleLine(*line);
    }
    return ::testing::AssertionSuccess();
}

std::vector<std::uint8_t> PrinterSim::jobBytes(std::size_t index) const {
    const SimJob& job = jobs_.at(index);
    // The file is read whole at the time of the call, from the path the simulator reported.
    std::ifstream in(job.path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + job.path.string());
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string PrinterSim::jobText(std::size_t index) const {
    const auto bytes = jobBytes(index);
    return std::string(bytes.begin(), bytes.end());
}

int PrinterSim::stop(std::chrono::milliseconds timeout) {
    // After a stop, later calls return the saved exit code without sending another signal.
    if (pid_ < 0) return exitCode_;
    ::kill(pid_, SIGTERM);
    return reap(timeout);
}

int PrinterSim::reap(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    // Lines read during shutdown still reach handleLine, so job reports that arrive late are
    // recorded.
    while (!eof_) {  // the pipe closes when the simulator exits
        auto line = readLine(deadline);
        if (line)
            handleLine(*line);
        else if (!eof_)
            break;
    }
    // The simulator is killed only if the pipe stayed open past the deadline; waitExit then blocks
    // until it has exited.
    if (!eof_) ::kill(pid_, SIGKILL);
    exitCode_ = waitExit(pid_);
    // A pid_ of -1 marks the child as reaped, so stop and the answerOn callback treat it as not
    // running.
    pid_ = -1;
    if (out_ >= 0) ::close(out_);
    out_ = -1;
    return exitCode_;
}

}  // namespace testsupport
