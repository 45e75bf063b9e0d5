/*
 * Derives a charge's radius from its whole part, in steps of 150.
 */
#include "edit/rules/charge_radius.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "model/convert.h"

namespace zeph {

double ChargeRadius(double charge) {
    // Held in 64 bits so that adding 120 cannot overflow near the 32-bit maximum.
    const std::int64_t q = TruncToInt32(charge);
    const std::int64_t n = std::llabs(q + 120) / 150;
    return std::sqrt(static_cast<double>(n));
}

}  // namespace zeph
