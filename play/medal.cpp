#include "play/medal.h"

namespace zeph {

Medal MedalOf(std::optional<double> best, std::optional<double> par) {
    if (!best) return Medal::None;
    if (!par) return Medal::Bronze;
    if (*best <= *par) return Medal::Gold;
    if (*best <= 1.25 * *par) return Medal::Silver;
    return Medal::Bronze;
}

}  // namespace zeph
