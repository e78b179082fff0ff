#include "weapon/golden_bullet_setter.h"

#include "weapon/golden_effect_controller.h"

namespace bc {

void golden_bullet_setter::awake() { golden_effect_controller::is_golden_bullet = false; }

}  // namespace bc
