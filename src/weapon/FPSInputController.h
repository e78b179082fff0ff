#pragma once

#include "platform/engine/world.h"
#include "weapon/GunHanddle.h"

namespace bc {

// Takes the fire and zoom inputs of the player's rig (the buttons, and the automatic shot)
// and passes them to the rifle holder on the same object.
class FPSInputController : public Behaviour {
    BC_BEHAVIOUR(FPSInputController, Behaviour)

public:
    Ref<GunHanddle> gunHanddle;

    void shoot_pressed();
    void zoom_pressed();

    void awake() override;
};
BC_MESSAGES(FPSInputController, BC_HANDLER(FPSInputController, shoot_pressed),
            BC_HANDLER(FPSInputController, zoom_pressed))

}  // namespace bc
