/*
 * Passes the mediation package's custom-interstitial call on to the placements.
 */
#include "ads/custom_interstitial_hook.h"

#include "ads/Custom_Interstitial.h"
#include "platform/engine/world.h"
#include "platform/services/ad_mediation.h"

namespace bc {

void CustomInterstitialHook::subscribe_to(AdMediation& ads) {
    // Remembers the package by address, so repeated calls with the same one add no second
    // callback.
    if (subscribed_ == &ads) return;
    subscribed_ = &ads;
    ads.subscribe_custom_interstitial([this] { show_enabled_placements(); });
}

void CustomInterstitialHook::show_enabled_placements() {
    // Placements are searched for on each call, so none is held between scenes.
    for (Custom_Interstitial* placement : world_.find_all<Custom_Interstitial>()) {
        if (placement->enabled()) placement->Show_Custom_Interstitial();
    }
}

}  // namespace bc
