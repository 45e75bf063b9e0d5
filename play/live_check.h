#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "model/key_script.h"
#include "model/scene.h"
#include "play/ghost.h"

namespace zeph {

// The search settings of the designer's live check. The first plan is Solve's with one job and
// the seed below, as `zeph-cli solve --jobs 1 --seed 1 --raw` finds it: with one job a plan
// depends only on the scene and these settings, so the time shown is that command's.
struct LiveCheckSettings {
    double search_seconds = 10;     // wall time for the first plan
    double forgiving_seconds = 20;  // wall time for the most forgiving plan, after it
    long long max_ticks = 6000;
    std::uint64_t seed = 1;
};

// One answer of a live check, in the order they come: Cleared (the first plan found), then
// Simplified and Forgiving; or NotFound; or NoKeys (the run without keys clears) alone.
struct LiveCheckAnswer {
    enum class Kind { Cleared, Simplified, Forgiving, NotFound, NoKeys };
    Kind kind = Kind::NotFound;
    double clear_seconds = 0;     // Cleared, NoKeys: the simulated clear time of the plan
    std::vector<KeyEvent> plan;   // Cleared, NoKeys: as found; Simplified: simplified
    Track track;                  // Cleared, NoKeys, Simplified: the plan's run from the start
    int key_presses = 0;          // Simplified: the holds of the simplified plan
    int forgiving_ticks = 0;      // Forgiving: the largest k found, 0 for none
    double searched_seconds = 0;  // NotFound: the wall time searched
};

// The check of one scene at a time on a thread of its own. Start stops the check under way at
// once without waiting for its thread (a stopped check tells nothing more); the destructor waits
// for every thread it started.
class LiveCheck {
  public:
    // Called on the check's thread with the ticket given to Start; never after that check was
    // stopped, nor twice for one kind.
    using Told = std::function<void(unsigned ticket, const LiveCheckAnswer& answer)>;

    LiveCheck() = default;
    LiveCheck(const LiveCheck&) = delete;
    LiveCheck& operator=(const LiveCheck&) = delete;
    ~LiveCheck();

    void Start(const Scene& scene, const LiveCheckSettings& settings, unsigned ticket, Told told);
    void Stop();
    // Waits until every check started has ended (for tests and benchmarks).
    void Wait();

    // Checks started, and those stopped before they had told all they would.
    int started() const { return started_; }
    int stopped() const { return stopped_; }

  private:
    struct Run {
        std::jthread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void RetireCurrent();

    std::vector<Run> retired_;
    Run current_;
    int started_ = 0;
    int stopped_ = 0;
};

}  // namespace zeph
