/*
 * Lowers two static flags, which outlive the objects of the scene that raised them.
 */
#include "weapon/golden_bullet_setter.h"

#include "weapon/golden_effect_controller.h"
#include "weapon/guided_golden_shot.h"

namespace bc {

void golden_bullet_setter::awake() {
    golden_effect_controller::is_golden_bullet = false;
    guided_golden_shot::is_auto_shot = false;
}

}  // namespace bc
