#pragma once

#include "platform/engine/world.h"

namespace bc {

// A spinning marker that flies to one soldier and vanishes there, or as soon as the soldier
// is gone.
class hint_mover : public Behaviour {
    BC_BEHAVIOUR(hint_mover, Behaviour)

public:
    static constexpr float spin_degrees_per_second = 100.0f;

    ObjectRef enemy_player;
    float speed = 25.0f;  // units per second

    void get_enemy_obj(Object* soldier);

    void update() override;
};
BC_MESSAGES(hint_mover, BC_HANDLER(hint_mover, get_enemy_obj))

}  // namespace bc
