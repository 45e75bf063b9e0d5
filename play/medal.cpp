#include "play/medal.h"

#include <algorithm>

namespace zeph {

Medal MedalOf(std::optional<double> best, std::optional<double> par) {
    if (!best) return Medal::None;
    if (!par) return Medal::Bronze;
    if (*best <= *par) return Medal::Par;
    if (*best <= GOLD_FACTOR * *par) return Medal::Gold;
    if (*best <= SILVER_FACTOR * *par) return Medal::Silver;
    return Medal::Bronze;
}

Medal MedalOfClear(double time, std::optional<double> par, bool capped) {
    const Medal medal = MedalOf(time, par);
    return capped ? std::min(medal, Medal::Bronze) : medal;
}

}  // namespace zeph
