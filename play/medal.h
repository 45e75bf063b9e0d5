#pragma once

#include <optional>

namespace zeph {

// What a level's best clear earns: gold at or under the par, silver within 1.25 x the par,
// bronze for any other clear; None without a clear. Without a par (a level outside the course)
// a clear is bronze.
enum class Medal { None, Bronze, Silver, Gold };

// `best` and `par` in simulated seconds; nullopt when there is none.
Medal MedalOf(std::optional<double> best, std::optional<double> par);

// What one clear earns: a clear that followed a hint earns bronze at most.
Medal MedalOfClear(double time, std::optional<double> par, bool hinted);

}  // namespace zeph
