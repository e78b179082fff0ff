#pragma once

#include "platform/engine/world.h"
#include "platform/ui/animator.h"

namespace bc {

// Turns its object's animator back on whenever no cross-promotion interstitial is on screen.
class check : public Behaviour {
    BC_BEHAVIOUR(check, Behaviour)

public:
    void awake() override;
    void update() override;

private:
    Ref<Animator> animator_;
};
BC_MESSAGES(check)

}  // namespace bc
