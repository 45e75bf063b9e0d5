#include "solve/deadline.h"

#include <condition_variable>
#include <mutex>

namespace zeph {

SteadyTime After(SteadyTime from, double seconds) {
    return from + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                      std::chrono::duration<double>(seconds));
}

DeadlineStop::DeadlineStop(std::stop_token parent, SteadyTime deadline)
    : forward_(std::move(parent), Forward{source_}),
      watchdog_([this, deadline](std::stop_token done) {
          std::mutex mutex;
          std::condition_variable_any woken;
          std::unique_lock lock(mutex);
          woken.wait_until(lock, done, deadline, [] { return false; });
          if (!done.stop_requested()) source_.request_stop();
      }) {}

}  // namespace zeph
