#pragma once

#include <cstdint>
#include <string>

#include "model/world.h"
#include "render/surface.h"

namespace zeph {

// A double with six significant digits: fixed or exponent form chosen by the decimal exponent
// before rounding, rounded half up from the 17-digit form, three-digit exponent, trailing zeros
// of the fraction removed but the point kept ("12.", "5.e-002"), "-" for negative zero.
// `significant` is taken within 1 to 17. Not a number gives "nan", infinities "inf" and "-inf".
std::string FormatNumber(double value, int significant = 6);

// A whole number of at most width - 3 digits as exactly `width` characters, right-aligned
// (width 8 for the seconds). A larger whole number is written in plain decimal, right-aligned
// and wider than `width` only when its digits do not fit; anything else as FormatNumber with
// width - 2 digits, right-aligned.
std::string FormatRightAligned(double value, int width);

// The run's status line: whole seconds, position, velocity and acceleration.
void DrawStatus(const World& world, Surface& surface);

// The four texts of the status line, as drawn.
struct StatusTexts {
    std::string seconds, position, velocity, acceleration;
};
StatusTexts MakeStatusTexts(const World& world);

// The cursor read-out of a mouse move. Returns false (and draws nothing) while the run timer is
// active; the caller then skips the platform's default handling.
bool DrawCursorReadout(const World& world, Surface& surface, std::int32_t x, std::int32_t y);

// The edit-mode marker in the top right corner; nothing while editing is locked.
void DrawModeMarker(const World& world, Surface& surface);

}  // namespace zeph
