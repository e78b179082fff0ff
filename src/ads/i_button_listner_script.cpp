/*
 * Flips a flag on each press and drives two opposite animator flags from it.
 */
#include "ads/i_button_listner_script.h"

#include "platform/ui/animator.h"

namespace bc {

void i_button_listner_script::i_button_listner() {
    Object* button = privacy_policy_button.get();
    Animator* animator = button ? button->get<Animator>() : nullptr;
    // Uses the value before the flip: false sets move_back, true sets move_out.
    const bool out = alter;
    alter = !alter;
    if (!animator) return;
    animator->set_bool("move_back", !out);
    animator->set_bool("move_out", out);
}

}  // namespace bc
