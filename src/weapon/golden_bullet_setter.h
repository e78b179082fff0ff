#pragma once

#include "platform/engine/world.h"

namespace bc {

// Clears the bullet-camera flag and the automatic-shot flag when a mission scene starts, so a
// flight cut off by leaving the previous scene cannot hold the enemies still, and an automatic
// shot cut off likewise cannot score the next mission's first hit as a centre hit.
class golden_bullet_setter : public Behaviour {
    BC_BEHAVIOUR(golden_bullet_setter, Behaviour)

public:
    void awake() override;
};
BC_MESSAGES(golden_bullet_setter)

}  // namespace bc
