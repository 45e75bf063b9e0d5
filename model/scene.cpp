#include "model/scene.h"

namespace zeph {

void Particle::Reset() {
    x = 20;
    y = 200;
    vx = 0;
    vy = 0;
    ax = 0;
    ay = 0;
    thrust_x = 0;
    thrust_y = 0;
    start_x = 20;
    start_y = 200;
    start_vx = 0;
    start_vy = 0;
    thrust_ax = 12;
    thrust_ay = 12;
    charge = 10;
    radius = 10;
    drag = 0;
}

void MoveToStart(Particle& particle) {
    particle.x = particle.start_x;
    particle.y = particle.start_y;
}

}  // namespace zeph
