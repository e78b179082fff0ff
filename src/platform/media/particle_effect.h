#pragma once

#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

namespace bc {

// A burst of particles thrown from the object's position into a cone around its forward
// direction. Media moves them in game time; the front end draws them.
class ParticleEffect : public Behaviour {
    BC_BEHAVIOUR(ParticleEffect, Behaviour)

public:
    // In world space, so a moving emitter leaves its particles behind.
    struct Particle {
        Vec3 position{0.0f};
        Vec3 velocity{0.0f};
        float age = 0.0f;  // seconds of game time
    };

    float lifetime = 1.0f;  // seconds of game time each particle lives
    int emission_count = 20;  // particles of each burst
    float start_size = 0.2f;
    Vec4 start_color{1.0f};
    float start_speed = 2.0f;  // of the fastest particles; the slowest move at half of it
    float spread = 180.0f;  // half-angle of the cone in degrees; 180 throws them every way
    Vec3 gravity{0.0f};
    bool play_on_awake = true;
    // Removes the object once a burst has died out.
    bool destroy_when_done = false;

    // Emits one burst; nothing while the component is not active and enabled.
    void play();
    // Clears every particle.
    void stop();
    bool is_alive() const { return !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class Media;

    // Moves and ages the particles by `dt` seconds of game time.
    void advance(float dt);
    Particle launch(int index) const;

    std::vector<Particle> particles_;
    bool burst_running_ = false;
};
BC_MESSAGES(ParticleEffect)

}  // namespace bc
