/*
 * Prepares the stored settings and the ad consent, then loads main_menu in the background and
 * holds it until now_start lets it appear. awake has to run first, because it fixes the starting
 * coins and the country flag that on_enable uses. on_enable goes straight to consent_taken when
 * there is no ad service or an answer is already on record; otherwise the dialog waits for
 * yes_consent, which ends in the same place. asyncOperation links these steps: once set, it shows
 * that the consent step is over.
 */
#include "core/preloadingscene.h"

#include <string>

#include "core/show_values.h"
#include "platform/input/device.h"
#include "platform/services/ad_mediation.h"
#include "platform/services/settings_store.h"

namespace bc {

namespace {

// A key that exists keeps its value, so a player with 350 coins is not put back to 10 at the next
// start.
void write_int_if_absent(SettingsStore& store, const std::string& key, int value) {
    if (!store.has_key(key)) store.set_int(key, value);
}

void write_float_if_absent(SettingsStore& store, const std::string& key, float value) {
    if (!store.has_key(key)) store.set_float(key, value);
}

void write_string_if_absent(SettingsStore& store, const std::string& key, const std::string& value) {
    if (!store.has_key(key)) store.set_string(key, value);
}

// One digit per level; character 0 is never used.
const std::string no_stars(101, '0');

}  // namespace

SettingsStore& preloadingscene::store() {
    return world().require_service<SettingsStore>("preloadingscene needs the settings store");
}

void preloadingscene::awake() {
    if (world().system<Device>().development_build) {
        enter_testing_mode();
    } else {
        default_coins = 10;
        can_ignour_country = false;
    }
}

void preloadingscene::enter_testing_mode() {
    if (Object* checker = date_checker.get(); checker && !doNotAlterDateChecker) {
        world().send_message(*checker, "set_expected_year"_msg, 2010, false);
        world().send_message(*checker, "Check_For_Release"_msg, {}, false);
    }
    can_ignour_country = true;
    // Matters only while total_coins is not stored yet; a balance saved earlier wins over it.
    default_coins = doNotIncreaseCoins ? 20 : 999999;
}

void preloadingscene::on_enable() {
    // The object can be enabled again, and a second pass could start another load of the menu.
    if (first_enable_done) return;
    first_enable_done = true;

    ignore_country = can_ignour_country;
    // Comes before the consent check, so the settings exist even while the dialog is still waiting
    // for an answer.
    set_player_prefs();

    AdMediation* ads = world().service<AdMediation>();
    if (!ads) {
        // Without the ad package there is no consent to ask for; the game still has to start.
        world().log().write("preloadingscene: no ad mediation package, consent skipped");
        set_shown(dialog, false);
        consent_taken();
        return;
    }
    // The player's answer, once given, is kept: a refusal is never turned into consent. Until
    // the first answer the dialog waits and nothing loads.
    if (!ads->user_consent_recorded()) {
        set_shown(dialog, true);
        return;
    }
    set_shown(dialog, false);
    consent_taken();
}

void preloadingscene::yes_consent(bool temp) {
    // A second press in the same frame as the first: the answer is already taken.
    if (asyncOperation) return;
    if (AdMediation* ads = world().service<AdMediation>()) {
        // The answer is handed over before consent_taken calls initialize, so the ads start with
        // it already set.
        ads->set_user_consent(temp);
    } else {
        world().log().write("preloadingscene: no ad mediation package to take the consent");
    }
    set_shown(dialog, false);
    consent_taken();
}

void preloadingscene::consent_taken() {
    if (AdMediation* ads = world().service<AdMediation>()) {
        ads->initialize(world());
    } else {
        world().log().write("preloadingscene: no ad mediation package to start");
    }
    asyncOperation = world().load_scene_async("main_menu");
    // Keeps the loaded menu from replacing this scene until now_start turns the flag on.
    asyncOperation->allow_scene_activation = false;
    start_loading();
}

void preloadingscene::start_loading() { set_shown(loading_panel, true); }

void preloadingscene::now_start() {
    // Before the load has begun there is nothing to release, and the call is dropped, not
    // remembered.
    if (asyncOperation) asyncOperation->allow_scene_activation = true;
}

void preloadingscene::set_player_prefs() {
    SettingsStore& s = store();
    for (int level = 1; level <= 5; ++level) {
        write_int_if_absent(s, "level_no_" + std::to_string(level) + "_fail_count", 1);
    }
    for (const char* key : {"Admob_ad_count", "Unity_ad_count", "Home_ad_count", "Reward_ad_count"}) {
        write_int_if_absent(s, key, 1);
    }
    write_int_if_absent(s, "level_start_count", 1);
    write_string_if_absent(s, "which_country", "");
    write_float_if_absent(s, "fake_loading_time_factor", 6.0f);
    write_int_if_absent(s, "total_coins", default_coins);
    for (const char* key : {"stars_value1", "stars_value2", "stars_value3"}) {
        write_string_if_absent(s, key, no_stars);
    }
    write_float_if_absent(s, "level_end_total_fps", 60.0f);
    write_float_if_absent(s, "sen_value", 0.5f);
    write_int_if_absent(s, "air_strike_count", 2);
    write_int_if_absent(s, "medic_pack_count", 2);
    write_int_if_absent(s, "yes_no_rate_us", can_show_direct_rate_us ? 1 : -1);
    write_int_if_absent(s, "grenade_count", 2);
    write_int_if_absent(s, "tut", 0);
    write_int_if_absent(s, "rate_us_pressed", 0);
    write_float_if_absent(s, "music_value", 1.0f);
    write_float_if_absent(s, "sound_value", 1.0f);

    // A display enabled earlier may have read the store before these defaults were written, so
    // each one reads it again.
    for (show_values* display : world().find_all<show_values>()) display->show();
}

}  // namespace bc
