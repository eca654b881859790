#pragma once
// Real time for the servers beside a test whose program waits on the
// virtual clock. cupsd, its backends, snmpd, the printer simulator and the
// programs the wizard starts work in real time: while one of them may still
// act, the virtual clock runs no faster than real time, however it moves (a
// sleep of a wait, a step or a leap of the pump); once they are all idle it
// leaps.
//
// A peer goes to work only when asked: every request the program makes to
// one (a CUPS call that sends, cancels or administers, a program started, a
// datagram or TCP send) passes through a tracked seam below, which makes
// "idle" stale before the clock moves again. An outstanding request (a
// running program, a job that can still move, a datagram without its
// replies, a connect or an unacknowledged send) keeps the clock at real
// pace until it is answered. Busy peers are asked again each RecheckMs of
// the clock (a stale busy only slows it); idle ones not before the next
// request.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "platform/Process.h"
#include "platform/Socket.h"
#include "ui/Clocks.h"

namespace testsupport {

class ServerTime {
public:
    using Clock = std::chrono::steady_clock;

    // Paces every move of `clock` from now on.
    explicit ServerTime(ui::VirtualClock& clock);
    ~ServerTime();
    ServerTime(const ServerTime&) = delete;
    ServerTime& operator=(const ServerTime&) = delete;

    // While busy, the peers are asked again once the clock has moved on by this much.
    static constexpr std::uint64_t RecheckMs = 50;

    // A peer: whether it may still act. Returns the id for unwatch().
    int watch(std::function<bool()> mayAct);
    void unwatch(int id);
    // The program (or the test) asked a real peer something: the peers are
    // asked again before the clock moves on.
    void asked() { stale_ = true; }

private:
    // The clock has just moved on by `ms`.
    void pass(std::uint32_t ms);

    ui::VirtualClock& clock_;
    std::map<int, std::function<bool()>> peers_;
    int nextId_ = 0;
    bool stale_ = true;
    bool busy_ = false;
    std::uint64_t askAgain_ = 0;
    // Since when a peer has been busy, in both times.
    bool anchored_ = false;
    Clock::time_point realStart_;
    std::uint64_t virtualStart_ = 0;
};

// A process launcher that knows whether a process it started still runs:
// a peer while one does.
class TrackedLauncher : public platform::ProcessLauncher {
public:
    TrackedLauncher(platform::ProcessLauncher& launcher, ServerTime& time);
    ~TrackedLauncher() override;
    TrackedLauncher(const TrackedLauncher&) = delete;
    TrackedLauncher& operator=(const TrackedLauncher&) = delete;

    bool running() const { return !running_.empty(); }

    platform::ProcessHandle start(const std::string& commandLine, bool hidden) override {
        return startWith(commandLine, hidden, {});
    }
    platform::ProcessHandle startWith(const std::string& commandLine, bool hidden,
                                      const platform::Environment& environment) override;
    void startDetached(const std::string& commandLine, bool hidden) override;
    platform::WaitResult poll(platform::ProcessHandle handle) override;
    void close(platform::ProcessHandle handle) override;
    int exitCode(platform::ProcessHandle handle) override { return launcher_.exitCode(handle); }

private:
    platform::ProcessLauncher& launcher_;
    ServerTime& time_;
    int id_;
    std::set<platform::ProcessHandle> running_;
};

// Sockets whose requests are tracked: a TCP connect or send is answered
// once connected and acknowledged (or failed); a datagram request once as
// many datagrams as its peer sends back for it have arrived. A datagram
// peer the test did not describe may answer any time: its requests stay
// outstanding until the socket closes.
class TrackedSockets : public platform::SocketFactory {
public:
    TrackedSockets(platform::SocketFactory& sockets, ServerTime& time);
    ~TrackedSockets() override;
    TrackedSockets(const TrackedSockets&) = delete;
    TrackedSockets& operator=(const TrackedSockets&) = delete;

    // The number of datagrams a peer sends back for a request.
    using Replies = std::function<std::size_t(const std::string& request)>;
    void answers(const std::string& host, std::uint16_t port, Replies replies);

    std::unique_ptr<platform::TcpClient> tcpClient() override;
    std::unique_ptr<platform::DatagramSocket> datagramSocket() override;

    // What the sockets share with the factory (they may outlive it).
    struct Book;

private:
    platform::SocketFactory& sockets_;
    std::shared_ptr<Book> book_;
    int id_;
};

}  // namespace testsupport
