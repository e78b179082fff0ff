#pragma once

#include "platform/engine/world.h"

namespace bc {

class Collider;

// An enemy bullet or rocket flying at its aim point. A bullet hurts the player it passes
// through by an amount that grows with the level; a rocket bursts on the player, or at its aim
// point where it hurts the player one time in four.
class enemy_bullet_mover : public Behaviour {
    BC_BEHAVIOUR(enemy_bullet_mover, Behaviour)

public:
    static constexpr float speed = 150.0f;
    static constexpr float rocket_burst_damage = 7.0f;

    // Set by the shooter right after creating the projectile; it stays put while this is zero.
    Vec3 target{0.0f};
    float damage = 2.0f;
    bool is_rocket = false;

    // A bullet's damage on a level: half the level number, from 2 to 5.
    static float bullet_damage(int level_no);

    // Runs once the shooter has set the target, before the first frame.
    void start() override;
    void update() override;
    void on_trigger_enter(Collider& other) override;

private:
    void arrive();
};
BC_MESSAGES(enemy_bullet_mover)

}  // namespace bc
