/*
 * Keeps the player's damage as one running sum that starts below zero when armour is worn. start
 * takes up the armour, the flash colour and the level's window length, then reports the sum to the
 * mission rules. make_damage adds a hit and opens a window through window_after_hit, during which
 * can_damage is false and update fades the flash. window_ holds the running window, so that a
 * heavy hit can end it early.
 */
#include "combat/player_damage_controller.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "platform/services/settings_store.h"
#include "weapon/MouseLook.h"

namespace bc {

namespace {

// Below this time scale the game is paused (or nearly), and the flash is cleared.
constexpr float paused_scale = 0.1f;

}  // namespace

float player_damage_controller::healed_time_for(int level) {
    // Level 10 gives 1.2 - 0.5 = 0.7 s, and from level 18 on the window stays at 0.3 s.
    return std::clamp(1.2f - 0.05f * static_cast<float>(level), 0.3f, 1.2f);
}

void player_damage_controller::start() {
    wear_armour();
    can_damage = true;
    if (Image* flash = damage_shower_texture.get()) {
        flash->set_enabled(false);
        r = flash->colour.r;
        g = flash->colour.g;
        b = flash->colour.b;
    }
    if (Object* rules = world().find_with_tag("ingamegui")) gui_obj = rules->ref();
    level_no = GameManager::level_no;
    healed_time = healed_time_for(level_no);
    // This has to come last: it needs gui_obj to have a receiver and the starting damage set by
    // wear_armour.
    send_health();
}

// Armour chosen in the shop serves one mission: it is taken off the shelf as the mission starts.
// A player who has never chosen any (the key is absent) wears none.
void player_damage_controller::wear_armour() {
    SettingsStore& store = world().require_service<SettingsStore>("player_damage_controller needs the settings store");
    const int armour = store.get_int("armour_selected", -1);
    if (armour < -1) {
        world().log().write("player_damage_controller: armour_selected holds " + std::to_string(armour) +
                            ", which is no armour; none is worn");
        store.set_int("armour_selected", -1);
    }
    if (armour < 0) {
        overall_damage = 0.0f;
        return;
    }
    // Armour 0 starts the sum at -100 and armour 2 at -140, so with armour 2 it takes 240 points
    // of fire to reach deadly_damage.
    overall_damage = -(100.0f + 20.0f * static_cast<float>(armour));
    const std::string shelf = "shield_" + std::to_string(armour);
    store.update([&](SettingsStore::Editor& e) {
        // The stock does not fall below zero, and resetting the selection keeps the next mission
        // from using up another piece unasked.
        e.set_int(shelf, std::max(e.get_int(shelf) - 1, 0));
        e.set_int("armour_selected", -1);
    });
}

void player_damage_controller::make_damage(float amount) {
    if (amount >= heavy_hit) {
        // The old window must be stopped, or its end would cut short the window this heavy hit is
        // about to open. With can_damage set again, the hit passes the test below like a first
        // one.
        if (window_) stop_sequence(window_);
        window_.reset();
        can_damage = true;
        reset_flash();
    }
    if (!can_damage || is_player_dead) return;
    can_damage = false;
    overall_damage += amount;
    if (overall_damage >= deadly_damage) {
        is_player_dead = true;
        show_flash(false);
        if (Object* rules = gui_obj.get()) world().send_message(*rules, "player_dead"_msg);
    }
    show_flash(true);
    send_health();
    window_ = start_sequence(window_after_hit());
}

Task player_damage_controller::window_after_hit() {
    co_await wait_seconds{healed_time};
    can_damage = true;
    reset_flash();
    // The finished sequence lets go of its own handle, so a later heavy hit does not try to stop
    // it.
    window_.reset();
}

void player_damage_controller::use_medic_kit() {
    // Steadies the view by clearing its noise; the damage sum is left as it is.
    if (MouseLook* look = object().get<MouseLook>()) look->noiseX = look->noiseY = 0.0f;
}

void player_damage_controller::update() {
    Image* flash = damage_shower_texture.get();
    if (!flash) return;
    if (world().time().scale < paused_scale && flash->colour.a > 0.0f) flash->colour.a = 0.0f;
    if (!can_damage && !is_player_dead) {
        // The fade goes by frames, not seconds: opacity runs 1, 0.95, 0.9025 and so on. Once a
        // pause has cleared it to 0 it stays there until reset_flash restores it.
        flash->colour = Colour(r, g, b, math::lerp(flash->colour.a, 0.0f, flash_fade));
    }
}

void player_damage_controller::send_health() {
    // The display counts whole points: the damage goes over truncated toward zero.
    if (Object* rules = gui_obj.get()) {
        world().send_message(*rules, "health_changes"_msg, static_cast<int>(overall_damage));
    }
}

void player_damage_controller::show_flash(bool shown) {
    if (Image* flash = damage_shower_texture.get()) flash->set_enabled(shown);
}

void player_damage_controller::reset_flash() {
    if (Image* flash = damage_shower_texture.get()) {
        flash->set_enabled(false);
        flash->colour = Colour(r, g, b, 1.0f);
    }
}

}  // namespace bc
