#include "weapon/weapon_selection.h"

#include <optional>
#include <string>

#include "core/game_data.h"
#include "core/show_values.h"
#include "menus/links.h"
#include "platform/media/camera.h"
#include "platform/services/settings_store.h"
#include "platform/ui/text.h"
#include "weapon/guns.h"
#include "weapon/price_text.h"
#include "weapon/upgrade_row.h"

namespace bc {

SettingsStore& weapon_selection::store() const {
    return world().require_service<SettingsStore>("the weapon selection needs the settings store");
}

void weapon_selection::click() {
    if (Camera* camera = Camera::main(world())) world().send_message(camera->object(), "Click"_msg, {}, false);
}

void weapon_selection::show_total_coins() {
    for (show_values* display : world().find_all<show_values>()) display->show();
}

void weapon_selection::on_enable() {
    show_total_coins();
    show_chosen();
    copy_levels();
}

// The notice of too few coins belongs to the rifle it was shown for.
void weapon_selection::show_only(int weapon_no) {
    set_shown(not_enough_coinobj, false);
    for (std::size_t k = 1; k < guns.size(); ++k) set_shown(guns[k], static_cast<int>(k) == weapon_no);
}

// A stored choice outside the rifles (a damaged or hand-edited file) falls back to rifle 1.
void weapon_selection::show_chosen() {
    game_data& data = game_data::Instance(world());
    int chosen = data.get_ist_weapon_no();
    if (chosen < 1 || chosen > total_weapons) {
        chosen = 1;
        data.set_ist_weapon_no(chosen);
    }
    current_weapon = chosen;
    show_only(current_weapon);
}

void weapon_selection::copy_levels() {
    game_data& data = game_data::Instance(world());
    data.set_ist_weapon_no(current_weapon);
    const std::string rifle = std::to_string(current_weapon);
    const SettingsStore& s = store();
    data.ist_clip_size = s.get_int(upgrade_key(rifle, "clipsize"), 0);
    data.ist_damage = s.get_int(upgrade_key(rifle, "damage"), 0);
    data.zoom = s.get_int(upgrade_key(rifle, "zoom"), 0);
}

void weapon_selection::next_weapon_btn_click() {
    current_weapon = current_weapon >= total_weapons ? 1 : current_weapon + 1;
    show_only(current_weapon);
    click();
}

void weapon_selection::prev_weapon_btn_click() {
    current_weapon = current_weapon <= 1 ? total_weapons : current_weapon - 1;
    show_only(current_weapon);
    click();
}

// A rifle already owned is not sold again: its view holds no buy button, and a stray press
// must not take the coins a second time.
void weapon_selection::buy_weapon(Object* price_label) {
    SettingsStore& s = store();
    const Text* label = price_label ? price_label->get<Text>() : nullptr;
    const std::optional<int> price = price_in(label ? label->text : "");
    if (price && !guns::owned(s, current_weapon)) {
        if (s.get_int("total_coins") >= *price) {
            s.set_int(guns::unlocked_key(current_weapon), 1);
            game_data::Instance(world()).set_ist_weapon_no(current_weapon);
            s.add_int("total_coins", -*price);
            show_only(0);
            show_chosen();
            show_total_coins();
        } else {
            set_shown(not_enough_coinobj, true);
        }
    }
    click();
}

// Only an owned rifle goes into the mission; on a locked one the player is sent to buy it.
void weapon_selection::next_pressed() {
    if (!guns::owned(store(), current_weapon)) {
        if (Camera* camera = Camera::main(world())) {
            world().send_message(camera->object(), "play_lock_sound"_msg, {}, false);
        }
        return;
    }
    copy_levels();
    set_shown(store_panel, true);
    if (Object* shop = world().find_with_tag("store")) {
        world().send_message(*shop, "prev_panel_rec"_msg, object().ref(), false);
    }
    click();
}

void weapon_selection::back_pressed() {
    object().set_active(false);
    const bool battle = game_data::Instance(world()).get_gameMode() == 1;
    set_shown(battle ? main_menu_panel : level_sel_panel, true);
    click();
}

void weapon_selection::rate_us_pressed() {
    links::open(world(), links::rate_us_link);
    click();
}

}  // namespace bc
