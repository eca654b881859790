// The one rule of real peers beside the virtual clock: idle holds until the
// next request, and a request keeps the clock at real pace until answered.

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>

#include <chrono>

#include "platform/posix/PosixSockets.h"
#include "support/Loopback.h"
#include "support/ServerTime.h"
#include "ui/Clocks.h"

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Real time that a move of the clock by `ms` takes.
milliseconds moveTakes(ui::VirtualClock& clock, std::uint32_t ms) {
    const auto start = Clock::now();
    clock.advance(ms);
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

TEST(ServerTime, IdleHoldsUntilTheNextRequestWhichIsLookedAtBeforeTheClockMoves) {
    ui::VirtualClock clock;
    testsupport::ServerTime time(clock);
    int asked = 0;
    bool working = false;
    time.watch([&] {
        ++asked;
        return working;
    });
    EXPECT_LT(moveTakes(clock, 60'000), milliseconds(1000));
    // A peer that went to work unasked is not looked at again.
    working = true;
    EXPECT_LT(moveTakes(clock, 60'000), milliseconds(1000));
    EXPECT_EQ(asked, 1);
    time.asked();
    EXPECT_GE(moveTakes(clock, 100), milliseconds(100));
    EXPECT_EQ(asked, 2);
}

TEST(ServerTime, ADatagramRequestKeepsRealPaceUntilItsRepliesHaveArrived) {
    ui::VirtualClock clock;
    testsupport::ServerTime time(clock);
    platform::PosixSockets posix;
    testsupport::TrackedSockets sockets(posix, time);
    const testsupport::LoopbackSocket agent(SOCK_DGRAM);
    sockets.answers(agent.address(), agent.port(), [](const std::string&) -> std::size_t { return 1; });
    auto socket = sockets.datagramSocket();
    int arrived = 0;
    socket->onDataArrival = [&](std::size_t) { ++arrived; };
    ASSERT_TRUE(socket->setRemote(agent.address(), agent.port()));
    EXPECT_LT(moveTakes(clock, 60'000), milliseconds(1000));
    ASSERT_TRUE(socket->send("ask"));
    EXPECT_GE(moveTakes(clock, 100), milliseconds(100));

    pollfd in{agent.fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&in, 1, 10'000), 1) << "the request did not come within 10 s";
    char request[16];
    sockaddr_storage from{};
    socklen_t size = sizeof from;
    ASSERT_GT(::recvfrom(agent.fd(), request, sizeof request, 0, reinterpret_cast<sockaddr*>(&from), &size), 0);
    ASSERT_EQ(::sendto(agent.fd(), "reply", 5, 0, reinterpret_cast<const sockaddr*>(&from), size), 5);
    // At most 10 s on the clock, in real time until the reply is in.
    for (int i = 0; i < 1000 && arrived == 0; ++i) {
        socket->progress();
        clock.advance(10);
    }
    ASSERT_EQ(arrived, 1) << "no reply within 10 s";
    clock.advance(testsupport::ServerTime::RecheckMs);
    EXPECT_LT(moveTakes(clock, 60'000), milliseconds(1000));
}

}  // namespace
