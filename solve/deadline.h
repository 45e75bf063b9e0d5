#pragma once

#include <chrono>
#include <stop_token>
#include <thread>

namespace zeph {

using SteadyTime = std::chrono::steady_clock::time_point;

// The time `seconds` after `from` on the steady clock.
SteadyTime After(SteadyTime from, double seconds);

// A stop that comes when `parent` stops or the steady clock reaches `deadline`, whichever is
// first; a thread of its own waits for the deadline, so that whoever holds the token only asks
// it. Its tokens stay valid after it is gone but no longer stop at the deadline.
class DeadlineStop {
  public:
    DeadlineStop(std::stop_token parent, SteadyTime deadline);
    DeadlineStop(const DeadlineStop&) = delete;
    DeadlineStop& operator=(const DeadlineStop&) = delete;

    std::stop_token token() const { return source_.get_token(); }

  private:
    struct Forward {
        std::stop_source to;
        void operator()() { to.request_stop(); }
    };

    std::stop_source source_;
    std::stop_callback<Forward> forward_;
    std::jthread watchdog_;  // last: gone before what it requests
};

}  // namespace zeph
