#pragma once

#include "platform/engine/world.h"

namespace bc {

// Turns its object a tenth of the way toward the player every frame.
class look_at_player : public Behaviour {
    BC_BEHAVIOUR(look_at_player, Behaviour)

public:
    static constexpr float turn_fraction = 0.1f;
    static constexpr float settled_degrees = 0.01f;

    ObjectRef player;

    void start() override;
    void update() override;
};
BC_MESSAGES(look_at_player)

}  // namespace bc
