#pragma once

#include "platform/engine/world.h"

namespace bc {

// Turns its object steadily about the vertical axis: the rifle on show in the weapon selection.
class turntable : public Behaviour {
    BC_BEHAVIOUR(turntable, Behaviour)

public:
    float degrees_per_second = 30.0f;

    void update() override;
};
BC_MESSAGES(turntable)

}  // namespace bc
