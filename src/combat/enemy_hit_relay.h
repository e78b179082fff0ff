#pragma once

#include "platform/engine/world.h"

namespace bc {

// On the invisible ring target over an enemy: a scored hit on the rings is the rifle's bullet
// striking the enemy, so the enemy is told of it as the tracer's damage. The rifle makes no
// tracer for a shot that meets a ring target, so without this a scored soldier would live on.
class enemy_hit_relay : public Behaviour {
    BC_BEHAVIOUR(enemy_hit_relay, Behaviour)

public:
    // What the rifle's tracer deals: one scored hit kills a soldier.
    static constexpr float rifle_damage = 100.0f;

    ObjectRef enemy;

    void bullet_hit_score(int score);
};
BC_MESSAGES(enemy_hit_relay, BC_HANDLER(enemy_hit_relay, bullet_hit_score))

}  // namespace bc
