#pragma once

#include "platform/engine/world.h"

namespace bc {

// A plain bullet for bullet templates: flies straight to its target point and hurts the enemy
// it was aimed at on arrival.
class simple_bullet_mover : public Behaviour {
    BC_BEHAVIOUR(simple_bullet_mover, Behaviour)

public:
    float speed_of_bullet = 1000.0f;
    Vec3 final_target{0.0f};
    ObjectRef final_gb;
    float bullet_damage_value = 10.0f;

    void set_final_target(Vec3 point);
    void set_final_gb(ObjectRef target);

    void update() override;

private:
    void arrive();
};
BC_MESSAGES(simple_bullet_mover, BC_HANDLER(simple_bullet_mover, set_final_target),
            BC_HANDLER(simple_bullet_mover, set_final_gb))

}  // namespace bc
