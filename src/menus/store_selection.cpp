/*
 * Runs a tabbed shop panel. Enabling it pauses a running mission, reloads the totals and opens tab
 * 1; disabling it ends a pause it made, with paused_mission_ linking the two. The buy handlers
 * read price and amount from the purchase_meta of the pressed object and spend the coins in one
 * store update, after which refresh shows the new totals or can_pay opens the coin packs. The
 * previous panels have to be set before the back and play buttons can lead to them.
 */
#include "menus/store_selection.h"

#include "combat/store_item_controller.h"
#include "core/GameManager.h"
#include "core/show_values.h"
#include "menus/purchase_meta.h"
#include "platform/media/camera.h"
#include "platform/services/settings_store.h"

namespace bc {

SettingsStore& store_selection::store() const {
    return world().require_service<SettingsStore>("store_selection needs the settings store");
}

void store_selection::click() {
    if (Camera* camera = Camera::main(world())) world().send_message(camera->object(), "Click"_msg, {}, false);
}

void store_selection::write_defaults() {
    store().update([](SettingsStore::Editor& e) {
        for (const char* key : {"total_coins", "air_strike_count", "medic_pack_count", "armour_equipped", "rate_us_pressed"}) {
            if (!e.has_key(key)) e.set_int(key, 0);
        }
        // Starts at -1 and not 0, because 0 is the value buy_armour_pack writes once armour is
        // bought.
        if (!e.has_key("armour_selected")) e.set_int("armour_selected", -1);
    });
}

void store_selection::on_enable() {
    if (!enabled_once_) {
        enabled_once_ = true;
        write_defaults();
        // Decided once and kept for later enables: a "Player" object in the world makes this a
        // mission's shop. It has to be settled before pause_mission and refresh, which both depend
        // on it.
        is_game_play = world().find_with_tag("Player") != nullptr;
    }
    pause_mission();
    refresh();
    show_tab(1);
}

void store_selection::on_disable() {
    // Only a pause made by this panel is undone; one that was there before it opened stays.
    if (!paused_mission_) return;
    paused_mission_ = false;
    if (!mission_ended()) world().time().scale = 1.0f;
}

bool store_selection::mission_ended() const {
    const GameManager* manager = world().find_first<GameManager>();
    return manager && manager->is_game_ended();
}

// Only a running mission is paused: one already paused or ended stays as it was when the shop closes.
void store_selection::pause_mission() {
    if (!is_game_play || mission_ended() || world().time().scale <= 0.0f) return;
    world().time().scale = 0.0f;
    paused_mission_ = true;
}

void store_selection::refresh() {
    const SettingsStore& s = store();
    total_coins = s.get_int("total_coins");
    total_medi_pack = s.get_int("medic_pack_count");
    total_air_strike_pack = s.get_int("air_strike_count");
    // The displays are told after the store has been written, so they can show the new values.
    for (show_values* display : world().find_all<show_values>()) display->show();
    if (is_game_play) {
        if (store_item_controller* items = world().find_first<store_item_controller>()) items->calculate_variable_values();
    }
}

// Kept apart from prev_panel: back_pressed uses this one outside a mission and prev_panel inside
// one. A null panel clears the reference.
void store_selection::prev_panel_rec(Object* panel) { prev_panel_for_header = panel ? panel->ref() : ObjectRef{}; }

void store_selection::set_prev_panel(Object* panel) { prev_panel = panel ? panel->ref() : ObjectRef{}; }

void store_selection::open_item(int no) {
    show_tab(no);
    click();
}

void store_selection::show_tab(int no) {
    // Everything is hidden first, so the tab shown before needs no remembering. open_item(2)
    // leaves entry 2 of each list shown, and a number outside a list leaves that list hidden.
    for (const ObjectRef& page : store_item_panel) set_shown(page, false);
    for (const ObjectRef& tab : store_item) set_shown(tab, false);
    const auto i = static_cast<std::size_t>(no);
    if (no >= 0 && i < store_item.size()) set_shown(store_item[i], true);
    if (no >= 0 && i < store_item_panel.size()) set_shown(store_item_panel[i], true);
}

bool store_selection::can_pay(int coins, int price) {
    if (coins >= price) return true;
    // Too few coins: the coin-pack panel opens and is told that this panel is the one before it.
    if (Object* packs = nec_panel.get()) {
        packs->set_active(true);
        world().send_message(*packs, "set_prev_panel"_msg, object().ref(), false);
    }
    return false;
}

// The count is read afresh with the coins, in the same write that spends them: a count changed
// since the last refresh (a mission's use, a reward) is kept, never overwritten by the cache.
void store_selection::buy_items(Object* obj_clicked, std::string_view count_key) {
    const purchase_meta* meta = obj_clicked ? obj_clicked->get<purchase_meta>() : nullptr;
    if (meta) {
        bool bought = false;
        store().update([&](SettingsStore::Editor& e) {
            const int coins = e.get_int("total_coins");
            // With 300 coins and a price of 250 the balance becomes 50 and the count grows by
            // number_of_items. With 200 coins the callback returns before any write, so coins and
            // count change together or not at all.
            if (coins < meta->price) return;
            e.set_int("total_coins", coins - meta->price);
            e.add_int(count_key, meta->number_of_items);
            bought = true;
        });
        if (bought) {
            refresh();
        } else {
            // Called for its side effect, which is to open the coin packs; the result is not
            // needed.
            can_pay(store().get_int("total_coins"), meta->price);
        }
    }
    // The click is sent for refused purchases too, and for objects without a purchase_meta.
    click();
}

void store_selection::buy_medic_pack(Object* obj_clicked) { buy_items(obj_clicked, "medic_pack_count"); }

void store_selection::buy_air_strike_pack(Object* obj_clicked) { buy_items(obj_clicked, "air_strike_count"); }

// Follows the steps of buy_items but cannot share it: armour is stored as two fixed values and not
// as a count to add to, so number_of_items is not used.
void store_selection::buy_armour_pack(Object* obj_clicked) {
    const purchase_meta* meta = obj_clicked ? obj_clicked->get<purchase_meta>() : nullptr;
    if (meta) {
        bool bought = false;
        store().update([&](SettingsStore::Editor& e) {
            const int coins = e.get_int("total_coins");
            if (coins < meta->price) return;
            e.set_int("total_coins", coins - meta->price);
            e.set_int("armour_selected", 0);
            e.set_int("armour_equipped", 1);
            bought = true;
        });
        if (bought) {
            refresh();
        } else {
            can_pay(store().get_int("total_coins"), meta->price);
        }
    }
    click();
}

void store_selection::play_btn_pressed() {
    // There are three ways on. After an ended mission the loading panel gets
    // "start_loading_loaded"; in a running mission the previous panel comes back; outside a
    // mission the loading panel gets "start_loading" with the string "1".
    if (is_game_play) {
        if (mission_ended()) {
            object().set_active(false);
            set_shown(loading_panel, true);
            if (Object* loading = loading_panel.get()) world().send_message(*loading, "start_loading_loaded"_msg, {}, false);
        } else {
            set_shown(prev_panel, true);
            // Hiding the object leads to on_disable, which lets a mission paused by this shop run
            // again.
            object().set_active(false);
        }
    } else {
        set_shown(loading_panel, true);
        if (Object* loading = loading_panel.get()) world().send_message(*loading, "start_loading"_msg, std::string("1"), false);
        object().set_active(false);
    }
    click();
}

void store_selection::back_pressed() {
    if (is_game_play) {
        set_shown(prev_panel, true);
    } else {
        Object* header = prev_panel_for_header.get();
        // The header's panel is chosen only while it is active in the hierarchy; if it is unset or
        // hidden, back leads to weapon_sel_panel.
        set_shown(header && header->active_in_hierarchy() ? prev_panel_for_header : weapon_sel_panel, true);
    }
    object().set_active(false);
    click();
}

}  // namespace bc
