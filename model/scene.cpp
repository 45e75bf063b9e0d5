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
    launch = LaunchSettings{};
    radius = 10;
}

void MoveToStart(Particle& particle) {
    particle.x = particle.launch.start_x;
    particle.y = particle.launch.start_y;
}

}  // namespace zeph
