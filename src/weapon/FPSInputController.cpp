/*
 * Passes fire and zoom presses on to the rifle holder, which awake looks up on the same object
 * unless one was already assigned.
 */
#include "weapon/FPSInputController.h"

namespace bc {

void FPSInputController::awake() {
    if (!gunHanddle) {
        if (GunHanddle* holder = object().get<GunHanddle>()) gunHanddle = holder->ref<GunHanddle>();
    }
}

void FPSInputController::shoot_pressed() {
    if (GunHanddle* holder = gunHanddle.get()) holder->Shoot();
}

void FPSInputController::zoom_pressed() {
    if (GunHanddle* holder = gunHanddle.get()) holder->Zoom();
}

}  // namespace bc
