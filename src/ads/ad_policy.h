#pragma once

#include <string_view>

namespace bc {

class SettingsStore;
class World;

// The game's ad policy over the mediation package, one routine for every caller: the menu and
// the mission display carry the two interstitial routines as their own handlers and both
// come here.
namespace ad_policy {

// The country rule: "which_country" is "Pakistan" and the country override is off.
bool country_rule_applies(const SettingsStore& store);

// Nothing under the country rule or before the release date; else as the routine below.
void show_ad_with_date_checker(World& world, std::string_view ad_is);
// An interstitial from the network `ad_is` names ("admob", "chartboost", "unity", "heyzap",
// "applovin", "facebook"), or from the mediation's pick for any other name or none.
void show_ad_without_date_checker(World& world, std::string_view ad_is);
// The cross-promotion interstitial through the package's custom-interstitial hook.
void show_custom_interstitial(World& world);

// A network's full-screen ad or the cross-promotion interstitial covers the screen: the back
// key is then the ad's, not the scene's under it.
bool full_screen_ad_up(const World& world);

// The banner at the bottom of the screen, and hiding it, through the banner coordinator.
void show_banner(World& world);
void hide_banner(World& world);

}  // namespace ad_policy

}  // namespace bc
