// The deadline as a stop: forwarded from its parent, requested by its own thread at the deadline,
// and never before.
#include "solve/deadline.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace zeph {
namespace {

// Waits until `token` is stopped, or a minute for a stop that never comes.
void AwaitStop(const std::stop_token& token) {
    std::mutex mutex;
    std::condition_variable_any stopped;
    std::unique_lock lock(mutex);
    stopped.wait_for(lock, token, std::chrono::minutes(1), [] { return false; });
}

TEST(DeadlineStop, StopsWhenTheDeadlineComes) {
    const DeadlineStop past(std::stop_token{}, After(std::chrono::steady_clock::now(), -1));
    AwaitStop(past.token());
    EXPECT_TRUE(past.token().stop_requested());

    const DeadlineStop soon(std::stop_token{}, After(std::chrono::steady_clock::now(), 0.05));
    AwaitStop(soon.token());
    EXPECT_TRUE(soon.token().stop_requested());
}

TEST(DeadlineStop, ForwardsItsParentsStopAndNotTheOtherWay) {
    std::stop_source parent;
    const DeadlineStop stop(parent.get_token(), After(std::chrono::steady_clock::now(), 1e6));
    EXPECT_TRUE(stop.token().stop_possible());
    EXPECT_FALSE(stop.token().stop_requested());
    parent.request_stop();
    EXPECT_TRUE(stop.token().stop_requested());

    std::stop_source other;
    {
        const DeadlineStop child(other.get_token(), After(std::chrono::steady_clock::now(), -1));
        AwaitStop(child.token());
    }
    EXPECT_FALSE(other.stop_requested());

    std::stop_source stopped;
    stopped.request_stop();
    const DeadlineStop late(stopped.get_token(), After(std::chrono::steady_clock::now(), 1e6));
    EXPECT_TRUE(late.token().stop_requested());
}

TEST(DeadlineStop, ATokenKeptPastItsEndNeverStops) {
    std::stop_token token;
    {
        const DeadlineStop stop(std::stop_token{}, After(std::chrono::steady_clock::now(), 1e6));
        token = stop.token();
    }
    EXPECT_FALSE(token.stop_requested());
}

}  // namespace
}  // namespace zeph
