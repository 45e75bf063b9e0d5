#pragma once

#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "model/key_script.h"
#include "model/scene.h"

namespace zeph {

// The search for a hint on a level with no plan beside it, one at a time on a thread of its own:
// a new search stops the one under way, and so do Stop and the destructor, which return once the
// old search has stopped (within a few thousand simulated ticks).
class HintSearch {
  public:
    // The simplified plan found (nullopt: none within the budget, or stopped), for the search
    // that `ticket` names. Called on the search's thread, unless the search was stopped.
    using Found = std::function<void(unsigned ticket, std::optional<std::vector<KeyEvent>> plan)>;

    HintSearch() = default;
    HintSearch(const HintSearch&) = delete;
    HintSearch& operator=(const HintSearch&) = delete;
    ~HintSearch() { Stop(); }

    // Searches `scene` for up to `budget_seconds` of wall time (the simplification included).
    void Start(const Scene& scene, double budget_seconds, unsigned ticket, Found found);
    void Stop();
    // Waits until the search under way has told what it found (for tests).
    void Wait();

  private:
    std::jthread thread_;
};

}  // namespace zeph
