#pragma once

#include "platform/engine/world.h"

namespace bc {

// A plain destructible enemy object: removed once its health is gone.
class enemy_damage_manager : public Behaviour {
    BC_BEHAVIOUR(enemy_damage_manager, Behaviour)

public:
    float total_health = 100.0f;

    void damage_is(float amount);
    // The air strike's blow to every object tagged "Enemy".
    void damage(float amount) { damage_is(amount); }

private:
    bool removed = false;
};
BC_MESSAGES(enemy_damage_manager, BC_HANDLER(enemy_damage_manager, damage_is),
            BC_HANDLER(enemy_damage_manager, damage))

}  // namespace bc
