/*
 * Fills the shared link addresses from the per-store fields at awake and again at the first
 * enable, and opens addresses through the LinkService. Later steps overwrite earlier ones, so the
 * iOS step has to follow the choice by plate_form.
 */
#include "menus/links.h"

#include "platform/input/device.h"
#include "platform/services/link_service.h"

namespace bc {

bool links::open(World& world, const std::string& url) {
    LinkService* opener = world.service<LinkService>();
    if (!opener) {
        world.log().write("no link opener for " + url);
        return false;
    }
    return opener->open(url);
}

void links::awake() { fill_addresses(); }

void links::on_enable() {
    if (enabled_once_) return;
    enabled_once_ = true;
    fill_addresses();
}

void links::fill_addresses() {
    if (LinkService* opener = world().service<LinkService>()) {
        for (const std::string& scheme : store_schemes) opener->allow_store_scheme(scheme);
    }
    // This value lasts only in an amazon build off iOS: the android branch and the iOS step both
    // replace it.
    if (more_games_link1.empty()) more_games_link1 = publisher_page;
    if (plate_form == game_for::amazon) {
        rate_us_link = amazon_app_link;
        more_games_link = amazon_more_games;
    } else {
        rate_us_link = android_app_link;
        more_games_link = android_more_games;
        more_games_link1 = android_more_games;
    }
    // An iOS device has one store, whatever store the build was made for.
    if (world().system<Device>().platform == "iOS") {
        rate_us_link = ios_app_address + ios_rate_app;
        more_games_link = more_games_link1 = ios_app_address + ios_more_app;
    }
    privacy_link = privacy_page;
}

}  // namespace bc
