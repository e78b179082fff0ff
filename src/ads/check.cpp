/*
 * Finds the animator once on waking, then re-enables it in any update where custom_ins_started is
 * false.
 */
#include "ads/check.h"

#include "ads/Custom_Interstitial.h"

namespace bc {

void check::awake() {
    if (Animator* animator = object().get<Animator>()) animator_ = animator->ref<Animator>();
}

void check::update() {
    Animator* animator = animator_.get();
    if (!Custom_Interstitial::custom_ins_started && animator && !animator->enabled()) animator->set_enabled(true);
}

}  // namespace bc
