/*
 * Translates Qt key codes and modifier flags into the virtual-key codes and accelerator bits the
 * rest of the program works with, by arithmetic for the contiguous key ranges and by table for the
 * others.
 */
#include "app/classic/virtual_keys.h"

#include "resources/accelerators_128.h"
#include "sim/thrust.h"

namespace zeph {

namespace {

struct NamedKey {
    int qt_key;
    std::uint32_t vk;
};

// Several Qt keys may share one code: Qt reports Shift+Tab as Key_Backtab, and the keypad's Enter
// apart from Return.
constexpr NamedKey NAMED_KEYS[] = {
    {Qt::Key_Left, VK_LEFT},       {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},     {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},     {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},     {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Kana_Lock, VK_KANA},  {Qt::Key_Hiragana_Katakana, VK_KANA},
    {Qt::Key_Escape, VK_ESCAPE},   {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},         {Qt::Key_Home, VK_HOME},
    {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_NumLock, VK_NUMLOCK}, {Qt::Key_ScrollLock, VK_SCROLL},
};

}  // namespace

std::uint32_t VirtualKeyOf(int qt_key) {
    if ((qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) ||
        (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9)) {
        // Qt numbers these keys by their ASCII codes, so the value passes through unchanged.
        return static_cast<std::uint32_t>(qt_key);
    }
    if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24) {
        // Both numberings run without gaps here: F5 is 4 past F1, giving 0x70 + 4 = 0x74.
        return VK_F1 + static_cast<std::uint32_t>(qt_key - Qt::Key_F1);
    }
    for (const NamedKey& k : NAMED_KEYS) {
        if (k.qt_key == qt_key) return k.vk;
    }
    return 0;
}

// Modifiers other than these three, such as the keypad flag, leave no bit behind.
std::uint32_t AcceleratorModifiersOf(Qt::KeyboardModifiers modifiers) {
    std::uint32_t bits = 0;
    if (modifiers & Qt::ShiftModifier) bits |= ACCEL_SHIFT;
    if (modifiers & Qt::ControlModifier) bits |= ACCEL_CONTROL;
    if (modifiers & Qt::AltModifier) bits |= ACCEL_ALT;
    return bits;
}

}  // namespace zeph
