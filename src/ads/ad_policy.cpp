/*
 * Routes the game's ad requests to the mediation service, the cross-promotion placements and the
 * banner coordinator. The date-checked interstitial adds two conditions and then goes through the
 * unchecked one. Interstitial requests quietly do nothing when the world has no mediation service.
 */
#include "ads/ad_policy.h"

#include "ads/BannerManager.h"
#include "ads/Custom_Interstitial.h"
#include "ads/read_date.h"
#include "core/preloadingscene.h"
#include "platform/engine/world.h"
#include "platform/services/ad_mediation.h"
#include "platform/services/settings_store.h"

namespace bc::ad_policy {

bool country_rule_applies(const SettingsStore& store) {
    return store.get_string("which_country") == "Pakistan" && !preloadingscene::ignore_country;
}

void show_ad_with_date_checker(World& world, std::string_view ad_is) {
    const SettingsStore* store = world.service<SettingsStore>();
    // With no settings store the country rule counts as not applying, but the release flag must
    // still be set. A stored "Pakistan" blocks the ad only while ignore_country is false.
    if ((store && country_rule_applies(*store)) || !read_date::dev_release) return;
    show_ad_without_date_checker(world, ad_is);
}

void show_ad_without_date_checker(World& world, std::string_view ad_is) {
    if (AdMediation* ads = world.service<AdMediation>()) ads->show_interstitial(ad_is);
}

void show_custom_interstitial(World& world) {
    if (AdMediation* ads = world.service<AdMediation>()) ads->show_custom_interstitial();
}

bool full_screen_ad_up(const World& world) {
    // Either kind is enough, so callers need not know which one is up.
    return AdMediation::full_screen_up(world) || Custom_Interstitial::on_screen(world);
}

// The coordinator decides between the network banner and the cross-promotion banner.
void show_banner(World& world) { BannerManager::instance(world).Show_Banner(); }

void hide_banner(World& world) { BannerManager::instance(world).Hide_Banner(); }

}  // namespace bc::ad_policy
