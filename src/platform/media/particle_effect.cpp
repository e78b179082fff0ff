/*
 * Runs bursts of particles: play launches them, advance moves, ages and removes them, and the end
 * of a burst may destroy the object. Enabling enlists the effect with Media, which then drives
 * advance each frame.
 */
#include "platform/media/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/world.h"
#include "platform/media/media.h"

namespace bc {

namespace {

constexpr float golden_angle = 2.39996323f;  // radians
constexpr float golden_fraction = 0.61803399f;
constexpr float slowest_share = 0.5f;

}  // namespace

ParticleEffect::Particle ParticleEffect::launch(int index) const {
    // Directions on a golden-angle spiral over the cone, speeds on a golden-ratio sequence:
    // an even scatter that needs no random draws, so effects never disturb the game's own.
    const float n = static_cast<float>(emission_count);
    const float i = static_cast<float>(index);
    const float cos_spread = std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
    // Even steps in cosine give each particle an equal share of the cone's solid angle. With 20
    // particles and a spread of 180, index 0 gets 0.95 and index 19 gets -0.95.
    const float cos_theta = 1.0f - (i + 0.5f) / n * (1.0f - cos_spread);
    const float sin_theta = std::sqrt(std::max(0.0f, 1.0f - cos_theta * cos_theta));
    const float phi = i * golden_angle;
    const Vec3 local{sin_theta * std::cos(phi), sin_theta * std::sin(phi), cos_theta};
    // Index 0 flies at 0.5 of start_speed and index 1 at about 0.81.
    const float share = slowest_share + (1.0f - slowest_share) * std::fmod(i * golden_fraction, 1.0f);
    return {transform().position(), transform().rotation() * local * (start_speed * share), 0.0f};
}

void ParticleEffect::play() {
    if (!is_active_and_enabled()) return;
    for (int i = 0; i < emission_count; ++i) particles_.push_back(launch(i));
    burst_running_ = true;
}

void ParticleEffect::stop() { particles_.clear(); }

void ParticleEffect::advance(float dt) {
    if (dt > 0.0f) {
        for (Particle& p : particles_) {
            p.velocity += gravity * dt;
            p.position += p.velocity * dt;
            p.age += dt;
        }
        std::erase_if(particles_, [&](const Particle& p) { return p.age >= lifetime; });
    }
    // Tested even when dt is 0, so a burst that was emptied by stop or emitted nothing also counts
    // as done.
    if (burst_running_ && particles_.empty()) {
        burst_running_ = false;
        if (destroy_when_done) world().destroy(object());
    }
}

void ParticleEffect::on_enable() {
    world().system<Media>().add(*this);
    if (play_on_awake) play();
}

void ParticleEffect::on_disable() {
    stop();
    // Without this, enabling the effect again could finish the old burst and destroy the object.
    burst_running_ = false;
    world().system<Media>().remove(*this);
}

void ParticleEffect::on_destroy() { world().system<Media>().remove(*this); }

}  // namespace bc
