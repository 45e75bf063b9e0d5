#include "sim/thrust.h"

namespace zeph {

namespace {

bool* HeldState(ThrustKeys& keys, std::uint32_t key) {
    switch (key) {
        case VK_LEFT: return &keys.left;
        case VK_UP: return &keys.up;
        case VK_RIGHT: return &keys.right;
        case VK_DOWN: return &keys.down;
        default: return nullptr;
    }
}

void SetKey(ThrustKeys& keys, Particle& particle, std::uint32_t key, bool held) {
    if (bool* state = HeldState(keys, key)) *state = held;
    UpdateThrust(keys, particle);
}

}  // namespace

void UpdateThrust(const ThrustKeys& keys, Particle& p) {
    p.thrust_x = 0;
    if (keys.left && !keys.right) p.thrust_x = -p.launch.thrust_ax;
    if (keys.right && !keys.left) p.thrust_x = p.launch.thrust_ax;
    p.thrust_y = 0;
    if (keys.up && !keys.down) p.thrust_y = -p.launch.thrust_ay;
    if (keys.down && !keys.up) p.thrust_y = p.launch.thrust_ay;
    if (p.thrust_x != 0 && p.thrust_y != 0) {
        p.thrust_x = p.thrust_x * DIAGONAL_THRUST_FACTOR;
        p.thrust_y = p.thrust_y * DIAGONAL_THRUST_FACTOR;
    }
}

void OnKeyDown(ThrustKeys& keys, Particle& particle, std::uint32_t key) {
    SetKey(keys, particle, key, true);
}

void OnKeyUp(ThrustKeys& keys, Particle& particle, std::uint32_t key) {
    SetKey(keys, particle, key, false);
}

}  // namespace zeph
