/*
 * Drives the menu as a set of panels: a navigation handler hides one panel, shows the next and
 * sends a click to the main camera. The first enable writes missing defaults, reads the mute and
 * level settings and picks the opening panel. A mission press keeps the mission number, which a
 * level press combines with its button number, checks against the stored progress and passes to
 * GameManager. The exit and rating handlers follow stored answers, while the shop and the ads
 * object are found by tag and reached by messages. Escape reuses the same back handlers.
 */
#include "menus/main_menu_1.h"

#include <algorithm>
#include <string>

#include "ads/ad_policy.h"
#include "core/GameManager.h"
#include "core/game_data.h"
#include "menus/GameManager1.h"
#include "menus/Share.h"
#include "menus/links.h"
#include "platform/input/device.h"
#include "platform/media/camera.h"
#include "platform/services/settings_store.h"

namespace bc {

namespace {

bool shown(const ObjectRef& panel) {
    const Object* o = panel.get();
    return o && o->active_in_hierarchy();
}

// A value already stored wins, so the defaults can be written at every start without resetting the
// player's progress.
void write_int_if_absent(SettingsStore& store, const char* key, int value) {
    if (!store.has_key(key)) store.set_int(key, value);
}

void write_string_if_absent(SettingsStore& store, const char* key, const std::string& value) {
    if (!store.has_key(key)) store.set_string(key, value);
}

}  // namespace

// A damaged store never locks level 1.
int main_menu_1::first_open_levels(const SettingsStore& store) { return std::max(1, store.get_int("levels_unlocked", 1)); }

SettingsStore& main_menu_1::store() const {
    return world().require_service<SettingsStore>("main_menu_1 needs the settings store");
}

void main_menu_1::awake() {
    Device& device = world().system<Device>();
    device.keep_awake = true;
    device.orientation = Orientation::LandscapeLeft;
}

void main_menu_1::on_enable() {
    // Later enables must not run the set-up again, or choose_first_panel would switch panels under
    // the player.
    if (enabled_once_) return;
    enabled_once_ = true;
    SettingsStore& s = store();
    // Anything other than "yes" counts as not muted; music_clicked and sound_clicked write exactly
    // "yes" or "no" to match.
    isMusicMute = s.get_string("Music") == "yes";
    isSoundMute = s.get_string("Audio") == "yes";
    write_int_if_absent(s, "yes_no_rate_us", -1);
    write_int_if_absent(s, "levels_unlocked", 1);
    levels_unlocked = first_open_levels(s);
    choose_first_panel();
    if (Object* ads = world().find_with_tag("ads_obj")) ads_obj = ads->ref();
}

void main_menu_1::choose_first_panel() {
    SettingsStore& s = store();
    // This request works once: it is cleared as it is used, so the next menu start opens normally.
    // It also goes ahead of the language question, which then stays due for a later start.
    if (GameManager1::make_weapon_selection) {
        GameManager1::make_weapon_selection = false;
        set_shown(main_menu_panel, false);
        set_shown(level_selection_panel, true);
        return;
    }
    if (ad_policy::country_rule_applies(s) || s.has_key("language_selected")) {
        set_shown(languages_panel, false);
        set_shown(main_menu_panel, true);
        return;
    }
    // The first run: the player chooses the language before anything else.
    s.set_int("language_selected", 1);
    set_shown(languages_panel, true);
    set_shown(main_menu_panel, false);
}

void main_menu_1::click() {
    if (Camera* camera = Camera::main(world())) world().send_message(camera->object(), "Click"_msg, {}, false);
}

// This only raises a flag, so callers carry on after it; exit, for one, still sends its click.
void main_menu_1::quit() { world().system<Device>().quit_requested = true; }

void main_menu_1::play_btn_presssed() {
    game_data::Instance(world()).set_gameMode(0);
    set_shown(main_menu_panel, false);
    set_shown(mission_selection_panel, true);
    click();
}

void main_menu_1::setting_btn_pressed() {
    show_ad_with_date_checker({});
    set_shown(main_menu_panel, false);
    set_shown(setting_menu_panel, true);
    click();
}

void main_menu_1::back_of_setting_pressed() {
    set_shown(setting_menu_panel, false);
    set_shown(main_menu_panel, true);
    click();
}

void main_menu_1::mission_btn_pressed(int mission_no1) {
    // Must be set before the level panel is shown, because level_selection_locking reads it when
    // it is enabled.
    mission_no = mission_no1;
    set_shown(mission_selection_panel, false);
    set_shown(level_selection_panel, true);
    click();
}

void main_menu_1::back_of_mission_pressed() {
    set_shown(main_menu_panel, true);
    set_shown(mission_selection_panel, false);
    click();
}

// A level that is locked or not shipped is never handed on, whoever sends the press.
void main_menu_1::level_btn_pressed(int level_no_pressed) {
    // Buttons count from 1 within a mission: button 5 of mission 1 is level 5 + 1 * 30 = 35.
    const int level = level_no_pressed + mission_no * levels_in_mission;
    // Read afresh so that progress stored since the menu was enabled counts.
    levels_unlocked = first_open_levels(store());
    // The button number needs its own check: button 0 of mission 1 would give level 30, a valid
    // level of the mission before.
    if (level_no_pressed < 1 || level < 1 || level > levels_unlocked || level > levels_shipped) {
        play_locked_sound();
        return;
    }
    level_no = level;
    GameManager::level_no = level_no;
    set_shown(level_selection_panel, false);
    set_shown(Weapon_Selection, true);
    click();
}

void main_menu_1::back_of_level_selection_pressed() {
    set_shown(level_selection_panel, false);
    set_shown(mission_selection_panel, true);
    click();
}

void main_menu_1::back_of_weapon_selection_pressed() {
    set_shown(Weapon_Selection, false);
    set_shown(level_selection_panel, true);
    click();
}

void main_menu_1::music_clicked(Object* button_clicked) {
    click();
    const bool mute = !isMusicMute;
    store().set_string("Music", mute ? "yes" : "no");
    isMusicMute = mute;
    GameManager1::isMusicMute = mute;
    // Sent last, so the button that swaps its sprite finds the new mute state already stored and
    // set.
    if (button_clicked) world().send_message(*button_clicked, "sprite_swap"_msg, {}, false);
}

void main_menu_1::sound_clicked(Object* sound_btnClicked) {
    click();
    const bool mute = !isSoundMute;
    store().set_string("Audio", mute ? "yes" : "no");
    isSoundMute = mute;
    GameManager1::isSoundMute = mute;
    if (sound_btnClicked) world().send_message(*sound_btnClicked, "sprite_swap2"_msg, {}, false);
}

void main_menu_1::exit() {
    // A non-zero value lets the player leave at once; zero leads to the rating panel first, and
    // quitting is then up to that panel's buttons.
    if (store().get_int("rate_us_pressed") != 0) {
        show_ad_with_date_checker({});
        quit();
    } else {
        set_shown(rate_us_panel, true);
    }
    click();
}

void main_menu_1::exit_rate() {
    show_ad_with_date_checker({});
    const int answer = store().get_int("yes_no_rate_us");
    // An answer of -1 means not asked yet. The question comes up once per menu: if it is closed
    // unanswered, the next call finds `once` set and the answer still -1, and quits.
    if (!once && answer == -1) {
        set_shown(want_to_rate, true);
        once = true;
    } else if (answer == 1) {
        set_shown(rate_us_panel, true);
    } else {
        quit();
    }
    click();
}

void main_menu_1::yes_or_no(int temp) {
    // The stored answer steers later calls of exit_rate: after 1 it shows the rating panel, after
    // 0 it quits straight away. Other values of temp change nothing.
    if (temp == 1) {
        set_shown(want_to_rate, false);
        store().set_int("yes_no_rate_us", 1);
        set_shown(rate_us_panel, true);
    } else if (temp == 0) {
        set_shown(want_to_rate, false);
        store().set_int("yes_no_rate_us", 0);
        quit();
    }
}

void main_menu_1::rate_us_btn_pressed() {
    // The result is not used, so the click is sent even when the address was refused.
    links::open(world(), links::rate_us_link);
    click();
}

void main_menu_1::more_game_pressed() {
    links::open(world(), links::more_games_link);
    click();
}

void main_menu_1::privacy_btn() {
    links::open(world(), links::privacy_link);
    click();
}

void main_menu_1::share_game() {
    if (Share* sharing = world().find_first<Share>()) sharing->share_game();
    click();
}

void main_menu_1::close_main_menu_pressed() {
    quit();
    click();
}

void main_menu_1::open_store_panel() { open_store(store_panel); }

void main_menu_1::open_store_panel_play() { open_store(store_panel_play); }

// The shop returns to the last panel it is told of, so the panels go in this order.
void main_menu_1::open_store(const ObjectRef& panel) {
    set_shown(panel, true);
    Object* shop = world().find_with_tag("store");
    for (const ObjectRef* open :
         {&main_menu_panel, &setting_menu_panel, &Weapon_Selection, &mission_selection_panel, &level_selection_panel}) {
        // With both the main menu and the level selection shown, the shop hears of the level
        // selection last and returns there.
        if (shop && shown(*open)) world().send_message(*shop, "prev_panel_rec"_msg, *open, false);
    }
    click();
}

void main_menu_1::open_nec_panel() {
    set_shown(nec_panel, true);
    click();
}

void main_menu_1::remove_ads() {
    // The ads object may not have existed when the menu was first enabled, so it is looked for
    // again here.
    if (!ads_obj) {
        if (Object* ads = world().find_with_tag("ads_obj")) ads_obj = ads->ref();
    }
    if (Object* ads = ads_obj.get()) world().send_message(*ads, "buy_remove_ads"_msg, {}, false);
}

void main_menu_1::language_change() {
    set_shown(languages_panel, true);
    set_shown(main_menu_panel, false);
    click();
}

void main_menu_1::language_has_been_changed() {
    set_shown(languages_panel, false);
    set_shown(main_menu_panel, true);
    click();
}

void main_menu_1::play_locked_sound() {
    if (Camera* camera = Camera::main(world())) {
        world().send_message(camera->object(), "play_lock_sound"_msg, {}, false);
    }
}

void main_menu_1::set_player_prefs() {
    SettingsStore& s = store();
    // One string of zeros, positions 0 to 100, serves as the default of all three star keys.
    const std::string no_stars(101, '0');
    write_int_if_absent(s, "consent_taken_or_not", 1);
    write_string_if_absent(s, "which_country", "");
    write_string_if_absent(s, "stars_value1", no_stars);
    write_string_if_absent(s, "stars_value2", no_stars);
    write_string_if_absent(s, "stars_value3", no_stars);
    write_int_if_absent(s, "total_coins", 10);
    write_int_if_absent(s, "air_strike_count", 2);
    write_int_if_absent(s, "medic_pack_count", 2);
    write_int_if_absent(s, "armour_selected", -1);
    write_int_if_absent(s, "armour_equipped", 0);
    write_int_if_absent(s, "rate_us_propmt", 0);
    write_int_if_absent(s, "tutorial", 0);
}

void main_menu_1::show_ad_with_date_checker(std::string ad_is) { ad_policy::show_ad_with_date_checker(world(), ad_is); }

void main_menu_1::show_ad_without_date_checker(std::string ad_is) {
    ad_policy::show_ad_without_date_checker(world(), ad_is);
}

void main_menu_1::Show_Banner() { ad_policy::show_banner(world()); }

void main_menu_1::Hide_Banner() { ad_policy::hide_banner(world()); }

// The pop-ups over a panel close first; then each panel leads back to the one it was opened
// from, and the main menu to the exit question.
void main_menu_1::escape_pressed() {
    // One press closes one pop-up, the first shown in this order: with want_to_rate over
    // rate_us_panel, the second needs another press.
    for (const ObjectRef* popup : {&want_to_rate, &rate_us_panel, &nec_panel, &store_panel_play, &store_panel}) {
        if (shown(*popup)) {
            set_shown(*popup, false);
            click();
            return;
        }
    }
    if (Object* weapons = Weapon_Selection.get(); weapons && weapons->active_in_hierarchy()) {
        // The weapon panel is told to go back by itself, and the press ends here whether or not it
        // reacts.
        world().send_message(*weapons, "back_pressed"_msg, {}, false);
        return;
    }
    // Deeper panels are tested before those that lead to them, so a press goes back a single step.
    if (shown(level_selection_panel)) return back_of_level_selection_pressed();
    if (shown(mission_selection_panel)) return back_of_mission_pressed();
    if (shown(setting_menu_panel)) return back_of_setting_pressed();
    if (shown(languages_panel)) return language_has_been_changed();
    if (shown(main_menu_panel)) exit();
}

}  // namespace bc
