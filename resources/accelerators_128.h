#pragma once

#include <cstdint>

#include "resources/command_ids.h"

namespace zeph {

// Virtual-key codes used by the accelerator table and the view's key messages.
inline constexpr std::uint32_t VK_BACK = 0x08;
inline constexpr std::uint32_t VK_TAB = 0x09;
inline constexpr std::uint32_t VK_RETURN = 0x0D;
inline constexpr std::uint32_t VK_SHIFT = 0x10;
inline constexpr std::uint32_t VK_CONTROL = 0x11;
inline constexpr std::uint32_t VK_MENU = 0x12;  // Alt
inline constexpr std::uint32_t VK_PAUSE = 0x13;
inline constexpr std::uint32_t VK_CAPITAL = 0x14;
inline constexpr std::uint32_t VK_KANA = 0x15;
inline constexpr std::uint32_t VK_ESCAPE = 0x1B;
inline constexpr std::uint32_t VK_SPACE = 0x20;
inline constexpr std::uint32_t VK_PRIOR = 0x21;
inline constexpr std::uint32_t VK_NEXT = 0x22;
inline constexpr std::uint32_t VK_END = 0x23;
inline constexpr std::uint32_t VK_HOME = 0x24;
inline constexpr std::uint32_t VK_INSERT = 0x2D;
inline constexpr std::uint32_t VK_DELETE = 0x2E;
inline constexpr std::uint32_t VK_F1 = 0x70;  // F1 to F24 follow in order
inline constexpr std::uint32_t VK_F5 = VK_F1 + 4;
inline constexpr std::uint32_t VK_NUMLOCK = 0x90;
inline constexpr std::uint32_t VK_SCROLL = 0x91;

// Modifier bits of an accelerator entry; an entry matches only the exact combination.
inline constexpr std::uint32_t ACCEL_SHIFT = 0x04;
inline constexpr std::uint32_t ACCEL_CONTROL = 0x08;
inline constexpr std::uint32_t ACCEL_ALT = 0x10;

struct Accelerator {
    std::uint32_t key;        // virtual-key code; letters are their upper-case ASCII codes
    std::uint32_t modifiers;  // ACCEL_* bits
    int command;
};

// Accelerator table 128. Searched in this order and the first match wins, so the second Ctrl+S
// (Save) is never reached: Save is a menu command only.
inline constexpr Accelerator ACCELERATORS_128[] = {
    {'E', ACCEL_CONTROL, ID_EDIT_CHARGE},
    {'G', ACCEL_CONTROL, ID_EDIT_GOAL},
    {'M', ACCEL_CONTROL, ID_EDIT_FIELD},
    {'N', ACCEL_CONTROL, ID_FILE_NEW},
    {'O', ACCEL_CONTROL, ID_FILE_OPEN},
    {'S', ACCEL_CONTROL, ID_EDIT_START},
    {'S', ACCEL_CONTROL, ID_FILE_SAVE},
    {VK_ESCAPE, 0, ID_GAME_STOP},
    {VK_F5, 0, ID_GAME_START},
    {VK_SPACE, 0, ID_TOGGLE_OVERLAY},
    {'Z', ACCEL_CONTROL, ID_EDIT_UNDO},
};

// The command of the first entry that matches the key and the exact modifiers, or 0.
constexpr int FindAccelerator(std::uint32_t key, std::uint32_t modifiers) {
    for (const Accelerator& a : ACCELERATORS_128) {
        if (a.key == key && a.modifiers == modifiers) return a.command;
    }
    return 0;
}

}  // namespace zeph
