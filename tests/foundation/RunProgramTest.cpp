/*
 * Tests foundation::RunProgram against fake processes on a virtual clock, and against real shell
 * scripts started through the POSIX launcher. RunProgram starts a command line through the process
 * seam. IsProcessRunning polls a handle and clears it once the process has ended. RunAndWait polls
 * while pumping events until the process ends, the time-out is passed or the start fails. Hooks on
 * the clock's sleeps end fake processes at chosen moments, so the timing of each poll can be
 * checked to the millisecond. The last tests check that detached children are reaped and how
 * command lines are split into arguments.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include <filesystem>

#include <gtest/gtest.h>

#include "TestModule.h"
#include "foundation/RunProgram.h"
#include "platform/ServerDeadline.h"
#include "platform/memory/MemorySpooler.h"
#include "platform/posix/PosixProcess.h"
#include "support/ServerTime.h"

using namespace foundationtest;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Each test gets a fresh World and RunProgram, so the starts and closed lists begin empty.
struct RunProgramTest : ::testing::Test {
    World w;
    foundation::RunProgram run{w.app, w.processes};
};

TEST_F(RunProgramTest, ArgumentsAreQuotedUnlessBlank) {
    // Arguments that are blank or whitespace only add nothing to the command line; an argument
    // containing a blank is wrapped in quotes.
    run.StartProcess("prog", "  ");
    run.StartProcess("prog", "a b");
    run.StartProcess("prog", "");
    ASSERT_EQ(w.processes.starts.size(), 3u);
    EXPECT_EQ(w.processes.starts[0].commandLine, "prog");
    EXPECT_EQ(w.processes.starts[1].commandLine, "prog \"a b\"");
    EXPECT_EQ(w.processes.starts[2].commandLine, "prog");
    // A plain StartProcess is not detached, unlike the start made by CallSetupMenu.
    EXPECT_FALSE(w.processes.starts[0].detached);
}

TEST_F(RunProgramTest, RunningUntilEndedThenTheHandleIsClosedAndCleared) {
    platform::ProcessHandle h = 0;
    EXPECT_FALSE(run.IsProcessRunning(h));
    // A zero handle is reported as not running without asking the process seam.
    EXPECT_EQ(w.processes.polls, 0);  // no platform call for a null handle

    h = run.StartProcess("prog", "");
    // IsProcessRunning zeroes the handle it is given by reference, so the original value is kept
    // here to check which handle was closed.
    const platform::ProcessHandle started = h;
    EXPECT_TRUE(run.IsProcessRunning(h));
    w.processes.end(h);
    EXPECT_FALSE(run.IsProcessRunning(h));
    EXPECT_EQ(h, 0);
    EXPECT_EQ(w.processes.closed, (std::vector<platform::ProcessHandle>{started}));
}

TEST_F(RunProgramTest, AProcessThatCannotBeWaitedForCountsAsEnded) {
    platform::ProcessHandle h = run.StartProcess("prog", "");
    // A process that can no longer be waited for takes the same path as an ended one: its handle
    // is closed and cleared.
    w.processes.lose(h);
    EXPECT_FALSE(run.IsProcessRunning(h));
    EXPECT_EQ(h, 0);
}

TEST_F(RunProgramTest, WaitPollsEvery100msAndKeepsTheEventsGoing) {
    int events = 0;
    std::uint32_t endedAt = 0;
    const std::uint32_t start = w.clock.milliseconds();
    // onSleep runs on every virtual sleep; the first sleep at or after 1 s ends the process and
    // records when that happened.
    w.clock.onSleep = [&](std::uint32_t) {
        if (w.clock.milliseconds() - start >= 1000 && endedAt == 0) {
            endedAt = w.clock.milliseconds();
            w.processes.end(w.processes.last());
        }
    };
    w.pump.post([&] { ++events; });
    // One event runs at once and one after 500 ms; events reaching 2 shows that RunAndWait keeps
    // pumping while it waits.
    w.pump.post([&] { ++events; }, 500);
    // A successful wait must leave error as it found it.
    std::string error = "untouched";
    // 2'000'000'000 ms fits an int32 and serves here as a wait without a practical limit.
    EXPECT_TRUE(run.RunAndWait("prog arg", error, 2'000'000'000));
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(events, 2);
    EXPECT_EQ(w.processes.starts[0].commandLine, "prog arg");
    EXPECT_EQ(w.processes.closed.size(), 1u);
    // The end is noticed on the next poll.
    EXPECT_LE(w.clock.milliseconds() - endedAt, 110u + 10u);
}

TEST_F(RunProgramTest, TimeOutEndsTheWaitWithItsText) {
    std::string error;
    // Nothing ends the fake process; with 110 ms passes, 990 ms is not yet past 1000, so the wait
    // ends at 1100 ms, the first poll past the limit.
    EXPECT_FALSE(run.RunAndWait("prog", error, 1000));
    EXPECT_EQ(error, "The process has timed out.");
    EXPECT_GE(w.clock.elapsed(), 1000u);
    EXPECT_LE(w.clock.elapsed(), 1300u);
}

TEST(RunProgramTimeOut, EndsOnlyOnceTheTimeOutIsExceeded) {
    // Each pass is one pump step (10 ms) and the 100 ms poll: after pass n,
    // 110 n ms have passed.
    struct Case {
        std::int32_t timeoutMs;
        std::uint32_t endsAfterMs;  // 0: runs on
        bool result;
        std::uint64_t waitedMs;
    };
    // Trace: in case one, the process ends at pass 10 (1100 ms), which equals the time-out without
    // passing it, so the wait succeeds. In case two, that same poll finds 1100 past 1099 and
    // reports a time-out. In case three, 1100 is not past 1100, so the eleventh poll at 1210 ends
    // the wait.
    const Case cases[] = {
        {1100, 1100, true, 1100},   // reaching the time-out is not passing it
        {1099, 1100, false, 1100},  // passed at the same poll
        {1100, 0, false, 1210},     // passed at the eleventh poll, not the tenth
    };
    for (const Case& c : cases) {
        World w;
        foundation::RunProgram run{w.app, w.processes};
        w.clock.onSleep = [&](std::uint32_t) {
            // Ends the fake process at the first sleep on which the elapsed time has reached
            // endsAfterMs; 0 leaves it running.
            if (c.endsAfterMs != 0 && w.clock.elapsed() >= c.endsAfterMs) w.processes.end(w.processes.last());
        };
        std::string error;
        EXPECT_EQ(run.RunAndWait("prog", error, c.timeoutMs), c.result) << c.timeoutMs;
        EXPECT_EQ(w.clock.elapsed(), c.waitedMs) << c.timeoutMs;
        EXPECT_EQ(error, c.result ? "" : "The process has timed out.") << c.timeoutMs;
    }
}

TEST_F(RunProgramTest, AProgramThatCannotStartIsAFailure) {
    // failStarts makes every start fail, and the error text differs from the time-out text.
    w.processes.failStarts = true;
    std::string error;
    EXPECT_FALSE(run.RunAndWait("missing.exe", error, 2'000'000'000));
    EXPECT_EQ(error, "The program could not be started.");
}

TEST(RunProgramWrap, CounterPassingTheSignBoundaryDoesNotFailTheWait) {
    // The clock starts 256 ms below the point where a 32-bit millisecond count sets its top bit,
    // and the process ends 512 ms later, once the count has passed 0x80000100. The wait must treat
    // the crossing as ordinary elapsed time.
    testsupport::UiWorld w(0x7FFFFF00u);
    testsupport::FakeProcesses processes;
    foundation::RunProgram run(w.app, processes);
    w.clock.onSleep = [&](std::uint32_t) {
        if (w.clock.milliseconds() > 0x80000100u) processes.end(processes.last());
    };
    std::string error;
    EXPECT_TRUE(run.RunAndWait("prog", error, 2'000'000'000));
    EXPECT_EQ(error, "");
}

// A program working on the print server gets what is left of the action's
// time on it as its deadline, and is waited for that long and a moment more.
TEST(RunServerProgram, GetsWhatIsLeftOfTheActionsTimeAsItsDeadline) {
    World w;
    platform::MemorySpooler spooler;
    foundation::RunProgram run(w.app, w.processes);
    // Since 6000 ms are expected to be left, the action allows 10 s in all.
    spooler.spend(std::chrono::seconds(4));  // the action's calls so far
    std::string error;
    // The fake process never ends, so the call returns false once the deadline and
    // ServerProgramEndMs have passed.
    EXPECT_FALSE(run.RunServerProgram("helper", spooler, error));  // it runs on
    EXPECT_TRUE(spooler.silentInAction());
    EXPECT_GE(w.clock.elapsed(), 6000u + foundation::RunProgram::ServerProgramEndMs);
    // The upper bound allows for one more 110 ms pump-and-poll pass.
    EXPECT_LE(w.clock.elapsed(), 6000u + foundation::RunProgram::ServerProgramEndMs + 110u);
    ASSERT_EQ(w.processes.starts.size(), 1u);
    const auto& environment = w.processes.starts[0].environment;
    ASSERT_EQ(environment.size(), 1u);
    EXPECT_EQ(environment[0].first, platform::ServerDeadlineVariable);
    // Both values parse as integers in the same format, with serverDeadline(0) giving the deadline
    // for now; their difference is the time the child was given that is still left.
    const long long left =
        std::stoll(environment[0].second) - std::stoll(platform::serverDeadline(std::chrono::milliseconds(0)).second);
    EXPECT_LE(left, 6000);
    EXPECT_GT(left, 5000);
}

// Real processes through the POSIX launcher. The waits run on the virtual
// clock, in real time while a program runs; each waits at most 10 s.
struct RealProcesses : ::testing::Test {
    World w;
    testsupport::ServerTime serverTime{w.clock};
    testsupport::TempDir bin;
    // Programs are looked up in the temporary bin folder, and test 301 shows that PATH is searched
    // as well.
    platform::PosixProcessLauncher launcher{bin.str()};
    testsupport::TrackedLauncher tracked{launcher, serverTime};
    foundation::RunProgram run{w.app, tracked};
    static constexpr std::int32_t WaitMs = 10'000;

    // Writes a shell script with a shebang and makes it executable, so the launcher can run it by
    // name.
    void script(const std::string& name, const std::string& body) {
        std::string path = bin.file(name);
        writeFile(path, "#!/bin/sh\n" + body + "\n");
        ::chmod(path.c_str(), 0755);
    }
};

TEST_F(RealProcesses, RunsAProgramFromTheProgramFolderToItsEnd) {
    // printf '%s|' writes each argument followed by "|", so the output shows where one argument
    // ends: "two words" must arrive as a single argument.
    script("writer", "printf '%s|' \"$@\" > \"$OUT\"");
    const std::string out = bin.file("out.txt");
    ::setenv("OUT", out.c_str(), 1);
    std::string error;
    EXPECT_TRUE(run.RunAndWait("writer one \"two words\" three", error, WaitMs));
    EXPECT_EQ(readFile(out), "one|two words|three|");
}

TEST_F(RealProcesses, ASetupMediumNameFindsTheStandInWithoutExe) {
    script("quenmora", "echo found > \"$OUT\"");
    const std::string out = bin.file("found.txt");
    ::setenv("OUT", out.c_str(), 1);
    std::string error;
    // The .exe ending is dropped when the name is looked up, which is how the script named without
    // it is found.
    EXPECT_TRUE(run.RunAndWait("quenmora.exe", error, WaitMs));
    EXPECT_EQ(readFile(out), "found\n");
    EXPECT_EQ(platform::findProgram("QUENMORA.EXE", bin.str()), "");   // names keep their case
    EXPECT_EQ(platform::findProgram("sh", bin.str()).empty(), false);  // PATH
}

TEST_F(RealProcesses, AProgramGetsTheVariablesItIsStartedWith) {
    script("writer", "printf '%s|%s' \"$GIVEN\" \"$OUT\" > \"$OUT\"");
    const std::string own = bin.file("own.txt"), given = bin.file("given.txt");
    ::setenv("OUT", own.c_str(), 1);
    std::string error;
    int exitCode = -1;
    // The given variables override the inherited OUT, so the script writes to given.txt, and
    // own.txt is never made.
    EXPECT_TRUE(run.RunAndWait("writer", error, 2'000'000'000, {{"GIVEN", "yes"}, {"OUT", given}}, exitCode));
    EXPECT_EQ(readFile(given), "yes|" + given);
    EXPECT_FALSE(std::filesystem::exists(own));
}

TEST_F(RealProcesses, MissingProgramIsNotStarted) {
    std::string error;
    EXPECT_FALSE(run.RunAndWait("no-such-program-here.exe", error, WaitMs));
    // The launcher returns handle 0 when it cannot find the program.
    EXPECT_EQ(launcher.start("no-such-program-here", false), 0);
}

// True once `pid` is no child of ours any more (someone waited for it).
// A real process: real time passes briefly on each poll, within a deadline.
bool reapedWithin(pid_t pid, std::chrono::seconds limit) {
    // Uses real time here because a real child's exit is awaited, not something on the virtual
    // clock.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        siginfo_t info{};
        // WNOWAIT leaves a waitable child in place, so this check never reaps it itself; ECHILD
        // means the pid is no longer our child, because something else has waited for it.
        if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 && errno == ECHILD)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

TEST_F(RealProcesses, DetachedStartsAreReapedWhenTheyEnd) {
    // The child tells its pid and runs until the test closes its pipe.
    script("menu", "echo $$ > \"$1.pid\"; read x < \"$1\"");
    // quick exits at once, so a tracked wait for it ends quickly.
    script("quick", "exit 0");
    // Round one runs the detached child alone. Round two also starts and polls a tracked program
    // while the child runs, and the child must still be reaped afterwards.
    for (const bool startMeanwhile : {false, true}) {
        const std::string fifo = bin.file(startMeanwhile ? "meanwhile" : "alone");
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        launcher.startDetached("menu \"" + fifo + "\"", true);
        const int release = ::open(fifo.c_str(), O_WRONLY);  // returns once the child reads
        ASSERT_GE(release, 0);
        // The pid file already exists here, because the script writes it before it opens the fifo
        // for reading.
        const pid_t child = std::stoi(readFile(fifo + ".pid"));
        if (startMeanwhile) {
            // Another start while the detached child still runs.
            platform::ProcessHandle h = tracked.start("quick", false);
            ASSERT_NE(h, 0);
            // The loop below moves the virtual clock 10 ms per pass until the quick program has
            // ended or WaitMs has gone by.
            const std::uint32_t start = w.clock.milliseconds();
            while (run.IsProcessRunning(h) && w.clock.milliseconds() - start < WaitMs) w.clock.sleep(10);
            EXPECT_EQ(h, 0) << "the quick program still ran after 10 s";
        }
        ::close(release);
        // Closing the write end above gives the child's read end-of-file, so it exits; it must
        // then be reaped by the launcher, not by this test.
        EXPECT_TRUE(reapedWithin(child, std::chrono::seconds(10))) << "still a child of ours: " << child;
    }
    // At the end no child of this process is left at all: waitpid returns -1 and sets ECHILD.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(CommandLine, SplitsLikeAWindowsProgram) {
    using platform::splitCommandLine;
    using V = std::vector<std::string>;
    // Runs of blanks separate arguments, and a trailing backslash stays part of the argument.
    EXPECT_EQ(splitCommandLine("Hollin.exe min  E:\\"), (V{"Hollin.exe", "min", "E:\\"}));
    EXPECT_EQ(splitCommandLine("a \"b c\" d"), (V{"a", "b c", "d"}));
    // A pair of quotes with nothing between them gives an empty argument.
    EXPECT_EQ(splitCommandLine("a \"\" b"), (V{"a", "", "b"}));
    // A backslash before a quote gives a literal quote character.
    EXPECT_EQ(splitCommandLine("x \\\"q\\\" y"), (V{"x", "\"q\"", "y"}));
    // Backslashes that come before no quote stay as they are.
    EXPECT_EQ(splitCommandLine("path\\to\\file"), (V{"path\\to\\file"}));
    // A line of blanks only gives no arguments.
    EXPECT_EQ(splitCommandLine("   "), V{});
}

}  // namespace
