#pragma once

#include <optional>

namespace zeph {

// What a clear earns against the level's par (the time of its par run), from the top: the par
// medal at or under the par, gold within 1.05 x the par, silver within 1.25 x the par, bronze for
// any other clear; None without a clear. Without a par (a level outside the course) a clear is
// bronze. Ordered, so that the better of two medals is their max.
enum class Medal { None, Bronze, Silver, Gold, Par };

// Where each medal ends, as a factor of the par: a time at or under factor x par earns it (the
// product as a double).
inline constexpr double GOLD_FACTOR = 1.05;
inline constexpr double SILVER_FACTOR = 1.25;

// `best` and `par` in simulated seconds; nullopt when there is none.
Medal MedalOf(std::optional<double> best, std::optional<double> par);

// What one clear earns: a capped clear (one that followed a hint, or was stepped or slowed)
// earns bronze at most.
Medal MedalOfClear(double time, std::optional<double> par, bool capped);

}  // namespace zeph
