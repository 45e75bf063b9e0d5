#pragma once

#include <Qt>
#include <cstdint>

namespace zeph {

// The virtual-key code of a Qt key: letters and digits as their ASCII codes, the arrows as
// 0x25 to 0x28, F1 to F24 as 0x70 to 0x87, the usual named keys; 0 for keys without one.
std::uint32_t VirtualKeyOf(int qt_key);

// The accelerator modifier bits (ACCEL_SHIFT, ACCEL_CONTROL, ACCEL_ALT) held in `modifiers`.
std::uint32_t AcceleratorModifiersOf(Qt::KeyboardModifiers modifiers);

}  // namespace zeph
