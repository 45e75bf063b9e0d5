#pragma once

// Random scenes for the sub-step's tests, and the comparison of their results bit for bit.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "model/run_state.h"
#include "model/scene.h"

namespace zeph::test {

inline constexpr double INF = std::numeric_limits<double>::infinity();
inline const double NAN_PAYLOAD = std::bit_cast<double>(std::uint64_t{0x7ff8000000000123});
inline const double NEGATIVE_NAN = std::bit_cast<double>(std::uint64_t{0xfff8000000000456});

// Values that take the arithmetic to its edges: not a number, infinities, squares that overflow
// (1.5e154) or just do not (1e154), the largest finite value, denormals and both zeros.
inline const double EDGE_VALUES[] = {NAN_PAYLOAD,
                                     NEGATIVE_NAN,
                                     INF,
                                     -INF,
                                     1e308,
                                     -1e308,
                                     std::numeric_limits<double>::max(),
                                     1.5e154,
                                     -1e154,
                                     std::numeric_limits<double>::denorm_min(),
                                     -2.5e-310,
                                     std::numeric_limits<double>::min(),
                                     1e-160,
                                     0.0,
                                     -0.0};

// Random scenes from a fixed seed, drawn from the raw bits of the generator so that every
// standard library gives the same ones.
class SceneMaker {
  public:
    explicit SceneMaker(std::uint64_t seed) : bits_(seed) {}

    double Unit() { return static_cast<double>(bits_() >> 11) * 0x1p-53; }  // [0, 1)
    bool Chance(double p) { return Unit() < p; }
    int Below(int n) { return static_cast<int>(Unit() * n); }
    double Between(double low, double high) { return low + Unit() * (high - low); }
    double Edge() { return EDGE_VALUES[Below(static_cast<int>(std::size(EDGE_VALUES)))]; }
    // Mostly in [low, high), an edge value with probability wild.
    double Value(double low, double high, double wild) {
        return Chance(wild) ? Edge() : Between(low, high);
    }

    // wild: how often a field takes an edge value. A calm scene has no deliberate hit (no
    // charge on the particle, no goal around it) and keeps the particle well inside the field,
    // so that its runs last for ticks.
    Scene Make(double wild, bool calm = false) {
        Scene s;
        Particle& p = s.particle;
        p.x = calm ? Between(150, 850) : Value(0, 1000, wild);
        p.y = calm ? Between(150, 600) : Value(0, 750, wild);
        p.vx = Value(calm ? -100 : -300, calm ? 100 : 300, wild);
        p.vy = Value(calm ? -100 : -300, calm ? 100 : 300, wild);
        p.ax = Edge();  // stale: every sub-step overwrites it
        p.ay = Edge();
        p.thrust_x = Chance(0.5) ? 0.0 : Value(-12, 12, wild);
        p.thrust_y = Chance(0.5) ? 0.0 : Value(-12, 12, wild);
        const double charges[] = {0.0, -0.0, 10, -10, 1, Between(-30, 30)};
        p.launch.charge = Chance(wild) ? Edge() : charges[Below(6)];
        p.launch.drag = Chance(0.6) ? 0.0 : Value(0, 0.5, wild);

        const double densities[] = {0.0, 0.03, 0.1, 0.3, 0.7, 1.0};
        const double charge_density = densities[Below(6)];
        for (PointCharge& c : s.charges) {
            if (!Chance(charge_density)) {
                // Free, its other fields stale.
                c = {Value(-1e6, 1e6, 0.3), Value(-1e6, 1e6, 0.3), Chance(0.5) ? 0.0 : -0.0,
                     Value(0, 1e4, 0.3)};
                continue;
            }
            c.charge = Chance(wild) ? Edge() : (Chance(0.5) ? -1 : 1) * Between(1, 3000);
            c.radius = Chance(0.15) ? 0.0 : Value(0, 40, wild);
            if (!calm && Chance(0.1)) {
                // Close enough to be inside most radii.
                c.x = p.x + Between(-20, 20);
                c.y = p.y + Between(-20, 20);
            } else {
                c.x = Value(-100, 1100, wild);
                c.y = Value(-100, 850, wild);
            }
        }
        if (!calm && Chance(0.1)) {
            // A used charge right on the particle: r2 = 0.
            PointCharge& c = s.charges[static_cast<std::size_t>(Below(MAX_CHARGES))];
            c = {p.x, p.y, Chance(0.5) ? -500.0 : 500.0, Chance(0.5) ? 0.0 : 3.0};
        }

        const double region_density = densities[Below(6)];
        for (MagneticRegion& r : s.regions) {
            if (!Chance(region_density)) {
                r = {Value(-1e6, 1e6, 0.3), Value(-1e6, 1e6, 0.3), Chance(0.5) ? 0.0 : -0.0,
                     Value(0, 1e4, 0.3), 0};
                continue;
            }
            r.strength = Chance(wild) ? Edge() : (Chance(0.5) ? -1 : 1) * Between(1, 500);
            if (Chance(0.15)) {
                // Exactly on the circle: d2 = 3*3 + 4*4 = radius*radius, no term.
                r.x = p.x - 3;
                r.y = p.y - 4;
                r.radius = 5;
            } else {
                r.x = p.x + Value(-150, 150, wild);
                r.y = p.y + Value(-150, 150, wild);
                r.radius = Chance(0.1) ? 0.0 : Value(0, 200, wild);
            }
        }

        switch (calm ? 3 : Below(10)) {
            case 0:  // radius 0 right on the particle: reached
                s.goal = {p.x, p.y, 0, 0};
                break;
            case 1:  // exactly on the circle: reached
                s.goal = {p.x + 3, p.y - 4, 0, 5};
                break;
            case 2:
            case 3:
                s.goal = {Value(0, 1000, wild), Value(0, 750, wild), 0, Value(0, 30, wild)};
                break;
            default:
                s.goal = {-1000, -1000, 0, 1};
        }
        return s;
    }

  private:
    std::mt19937_64 bits_;
};

inline bool Identical(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Bit for bit, except that any not-a-number matches any other: which operand's payload an
// addition of two of them keeps is the compiler's choice of operand order, not the sub-step's.
inline bool Same(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return Identical(a, b);
}

inline std::string Hex(double v) {
    std::ostringstream out;
    out << std::hexfloat << v;
    return out.str();
}

// Every double of the particles and every flag that differ; empty when all agree.
inline std::string Differences(const Particle& want, const RunFlags& want_flags,
                               const Particle& got, const RunFlags& got_flags) {
    struct Field {
        const char* name;
        double want, got;
    };
    const Field fields[] = {
        {"x", want.x, got.x},
        {"y", want.y, got.y},
        {"vx", want.vx, got.vx},
        {"vy", want.vy, got.vy},
        {"ax", want.ax, got.ax},
        {"ay", want.ay, got.ay},
        {"thrust_x", want.thrust_x, got.thrust_x},
        {"thrust_y", want.thrust_y, got.thrust_y},
        {"radius", want.radius, got.radius},
        {"start_x", want.launch.start_x, got.launch.start_x},
        {"start_y", want.launch.start_y, got.launch.start_y},
        {"start_vx", want.launch.start_vx, got.launch.start_vx},
        {"start_vy", want.launch.start_vy, got.launch.start_vy},
        {"thrust_ax", want.launch.thrust_ax, got.launch.thrust_ax},
        {"thrust_ay", want.launch.thrust_ay, got.launch.thrust_ay},
        {"charge", want.launch.charge, got.launch.charge},
        {"drag", want.launch.drag, got.launch.drag},
    };
    std::ostringstream out;
    for (const Field& f : fields) {
        if (!Same(f.want, f.got))
            out << f.name << " " << Hex(f.got) << " not " << Hex(f.want) << "; ";
    }
    if (got_flags.crashed != want_flags.crashed) out << "crashed " << got_flags.crashed << "; ";
    if (got_flags.goal_reached != want_flags.goal_reached) {
        out << "goal_reached " << got_flags.goal_reached << "; ";
    }
    if (got_flags.running != want_flags.running) out << "running " << got_flags.running << "; ";
    if (got_flags.timer_active != want_flags.timer_active) {
        out << "timer_active " << got_flags.timer_active << "; ";
    }
    return out.str();
}

}  // namespace zeph::test
