#pragma once

#include <array>
#include <cstdint>

namespace zeph {

struct RunFlags {
    bool goal_reached = false;
    bool crashed = false;
    bool running = false;       // a run is in progress, until its end message is dismissed
    bool timer_active = false;  // the run timer is set
};

// Simulated time of the current run.
struct RunClock {
    double elapsed = 0;              // seconds, advanced by DT per sub-step
    std::int32_t whole_seconds = 0;  // split once per tick
    std::int32_t millis = 0;         // milliseconds within the current second
};

// What one timer tick of a run did, as the tick's drawing and the end of the run need it.
struct TickOutcome {
    bool goal_reached = false;      // RunFlags.goal_reached after the tick
    bool crashed = false;           // RunFlags.crashed after the tick, the field test included
    bool stopped_early = false;     // the sub-steps stopped at a raised flag: the run timer must be
                                    // killed before anything of the tick is drawn
    bool refresh_due = false;       // the once-a-second status line and tail
    bool scene_redraw_due = false;  // with refresh_due: the scene and the path first (every 16 s)
    bool touched_charge = false;    // a sub-step raised crashed (inside a negative charge's
                                    // radius); crashed without it is the field test's

    bool ended() const { return goal_reached || crashed; }
    // The tick shows the Clear box: the run is a clear, for the runs store, the course and its
    // medals, also when Game Over follows in the same tick.
    bool cleared() const { return goal_reached; }
    // A clear that Game Over does not follow: what the solver looks for.
    bool cleared_cleanly() const { return goal_reached && !crashed; }
};

// One of the four arrow keys that steer the particle. Platform key codes become arrows only in
// the view's key handler (sim/thrust.h), key-file names only in the key-file reader.
enum class Arrow : std::uint8_t { Left, Up, Right, Down };

// Every arrow, in the order all tables of them keep (messages, key files, plans).
inline constexpr std::array<Arrow, 4> ALL_ARROWS{Arrow::Left, Arrow::Up, Arrow::Right, Arrow::Down};

// A set of arrow keys: those held down, or those a plan holds.
class Arrows {
  public:
    constexpr Arrows() = default;
    constexpr Arrows(Arrow a) : bits_(Bit(a)) {}  // NOLINT: one arrow is a set of one

    constexpr bool Has(Arrow a) const { return (bits_ & Bit(a)) != 0; }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr void Set(Arrow a, bool held) {
        bits_ = held ? static_cast<std::uint8_t>(bits_ | Bit(a))
                     : static_cast<std::uint8_t>(bits_ & ~Bit(a));
    }
    constexpr Arrows operator|(Arrows other) const { return FromBits(bits_ | other.bits_); }
    constexpr bool operator==(const Arrows&) const = default;

    // Bit i for ALL_ARROWS[i]: a compact form for tables.
    constexpr std::uint8_t bits() const { return bits_; }
    static constexpr Arrows FromBits(unsigned bits) {
        Arrows a;
        a.bits_ = static_cast<std::uint8_t>(bits & 0xF);
        return a;
    }

  private:
    static constexpr std::uint8_t Bit(Arrow a) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(a));
    }
    std::uint8_t bits_ = 0;
};

constexpr Arrows operator|(Arrow a, Arrow b) { return Arrows(a) | Arrows(b); }

// The state of a run that the tick, the start and the key handler change: the flags, the clock
// and the arrows held. With the scene's particle it is all a run's next tick depends on.
struct RunState {
    RunFlags flags{};
    RunClock clock{};
    Arrows held{};
};

}  // namespace zeph
