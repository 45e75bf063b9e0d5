#include "sim/thrust.h"

namespace zeph {

namespace {

std::int32_t* KeyField(ThrustKeys& keys, std::uint32_t key) {
    switch (key) {
        case VK_LEFT: return &keys.left;
        case VK_UP: return &keys.up;
        case VK_RIGHT: return &keys.right;
        case VK_DOWN: return &keys.down;
        default: return nullptr;
    }
}

void SetKey(ThrustKeys& keys, Particle& particle, std::uint32_t key, std::int32_t value) {
    if (std::int32_t* field = KeyField(keys, key)) *field = value;
    UpdateThrust(keys, particle);
}

}  // namespace

void UpdateThrust(const ThrustKeys& keys, Particle& p) {
    p.thrust_x = 0;
    if (keys.left == 1 && keys.right != 1) p.thrust_x = -p.thrust_ax;
    if (keys.right == 1 && keys.left != 1) p.thrust_x = p.thrust_ax;
    p.thrust_y = 0;
    if (keys.up == 1 && keys.down != 1) p.thrust_y = -p.thrust_ay;
    if (keys.down == 1 && keys.up != 1) p.thrust_y = p.thrust_ay;
    if (p.thrust_x != 0 && p.thrust_y != 0) {
        p.thrust_x = p.thrust_x * DIAGONAL_THRUST_FACTOR;
        p.thrust_y = p.thrust_y * DIAGONAL_THRUST_FACTOR;
    }
}

void OnKeyDown(ThrustKeys& keys, Particle& particle, std::uint32_t key) {
    SetKey(keys, particle, key, 1);
}

void OnKeyUp(ThrustKeys& keys, Particle& particle, std::uint32_t key) {
    SetKey(keys, particle, key, 0);
}

}  // namespace zeph
