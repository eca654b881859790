/*
 * Starts programs through a ProcessLauncher and waits for them by polling while it keeps the
 * application's events running. The three-argument RunAndWait and RunServerProgram both go through
 * the five-argument RunAndWait. RunServerProgram bounds that wait by the time the spooler has left
 * for the current action and charges the time spent back to the spooler. It also marks the server
 * silent when the wait ran out or the program reported silence. IsProcessRunning serves callers
 * that poll a handle from StartProcess themselves.
 */
#include "foundation/RunProgram.h"

#include <exception>

#include "platform/ServerDeadline.h"

namespace foundation {

namespace {
// Only spaces are trimmed, not tabs: "  a b  " gives "a b", and a string of spaces gives "".
std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}
}  // namespace

platform::ProcessHandle RunProgram::StartProcess(const std::string& program, const std::string& args) {
    std::string line = program;
    // The args are quoted whole and untrimmed: program "p" with args " x y" gives p " x y". Blank
    // args add nothing to the line.
    if (!trim(args).empty()) line += " \"" + args + "\"";
    return processes_.start(line, false);
}

bool RunProgram::IsProcessRunning(platform::ProcessHandle& handle) {
    // A handle of 0 means no process, so a handle this method has cleared keeps answering false
    // without another poll.
    if (handle == 0) return false;
    // A process that can no longer be waited for counts as ended.
    if (processes_.poll(handle) != platform::WaitResult::Running) {
        processes_.close(handle);
        handle = 0;
        return false;
    }
    return true;
}

bool RunProgram::RunAndWait(const std::string& commandLine, std::string& errorText, std::int32_t timeoutMs) {
    int exitCode = -1;
    // The exit code is discarded, and no environment is added.
    return RunAndWait(commandLine, errorText, timeoutMs, {}, exitCode);
}

bool RunProgram::RunAndWait(const std::string& commandLine, std::string& errorText, std::int32_t timeoutMs,
                            const platform::Environment& environment, int& exitCode) {
    exitCode = -1;
    try {
        platform::ProcessHandle handle =
            environment.empty() ? StartProcess(commandLine, "") : processes_.startWith(commandLine, false, environment);
        if (handle == 0) {
            errorText = "The program could not be started.";
            return false;
        }
        const std::uint32_t t0 = app_.clock().milliseconds();
        for (;;) {
            app_.doEvents();
            // Pumping the events and idling for PollMs on each turn keeps the windows answering
            // during a long wait.
            app_.idle(PollMs, PollMs);
            // Unsigned difference: a wrap of the counter does not upset the wait.
            const std::uint32_t elapsed = app_.clock().milliseconds() - t0;
            // The time-out is checked before the poll, so a process that ends just as the time
            // runs out is reported as TimedOut. A negative timeoutMs waits with no limit. A 5000
            // ms limit gives up on the first turn after more than 5000 ms have passed.
            if (timeoutMs >= 0 && elapsed > static_cast<std::uint32_t>(timeoutMs)) {
                errorText = TimedOut;
                return false;
            }
            if (processes_.poll(handle) == platform::WaitResult::Running) continue;
            // A process that can no longer be waited for counts as ended.
            exitCode = processes_.exitCode(handle);
            processes_.close(handle);
            return true;
        }
    } catch (const std::exception& e) {
        // Exceptions from starting or polling become the error text and a false result.
        errorText = e.what();
        return false;
    }
}

bool RunProgram::RunServerProgram(const std::string& commandLine, platform::Spooler& spooler, std::string& errorText) {
    // Once the server has been found silent, no further server program runs in this action.
    if (spooler.silentInAction()) return false;
    const std::chrono::milliseconds left = spooler.timeLeft();
    if (left <= std::chrono::milliseconds(0)) {
        spooler.noteSilence();
        return false;
    }
    int exitCode = -1;
    const std::uint32_t start = app_.clock().milliseconds();
    // For example, with 3000 ms left the child gets a deadline of 3000 ms, and the wait lasts up
    // to 4000 ms.
    const bool ended = RunAndWait(commandLine, errorText, static_cast<std::int32_t>(left.count()) + ServerProgramEndMs,
                                  {platform::serverDeadline(left)}, exitCode);
    // The real time spent is charged whether the run ended, failed to start or timed out.
    spooler.spend(std::chrono::milliseconds(app_.clock().milliseconds() - start));
    // Only these two cases count as silence. Any other failure still returns true, with errorText
    // set by RunAndWait.
    if ((!ended && errorText == TimedOut) || exitCode == platform::ServerSilentExit) {
        spooler.noteSilence();
        return false;
    }
    return true;
}

}  // namespace foundation
