/*
 * Keeps a working copy of three item counts, spends air strikes and medic kits from it, and writes
 * each reduced count back to the settings store at once. awake gives missing keys a starting
 * value, and on_enable takes the HUD, the counts and the player in that order. A use first checks
 * the count and the player, then sends its effect, and lowers the count last, so a refused use
 * costs nothing.
 */
#include "combat/store_item_controller.h"

#include <algorithm>

#include "core/array_start_pos.h"
#include "platform/services/settings_store.h"
#include "weapon/guided_golden_shot.h"

namespace bc {

namespace {

SettingsStore& settings(World& world) {
    return world.require_service<SettingsStore>("store_item_controller needs the settings store");
}

}  // namespace

void store_item_controller::awake() {
    settings(world()).update([](SettingsStore::Editor& e) {
        // Only a missing key is filled in, so a count already spent down to 0 is not topped up by
        // a later awake.
        if (!e.has_key("air_strike_count")) e.set_int("air_strike_count", 1);
        if (!e.has_key("medic_pack_count")) e.set_int("medic_pack_count", 1);
        if (!e.has_key("shield_count")) e.set_int("shield_count", 0);
    });
}

void store_item_controller::on_enable() {
    // Enabling again keeps the counts and references from the first time.
    if (enabled_once_) return;
    enabled_once_ = true;
    if (Object* rules = world().find_with_tag("ingamegui")) {
        if (InGameGUI* gui = rules->get<InGameGUI>()) gui_script = gui->ref<InGameGUI>();
    }
    // Comes after the HUD lookup because the counts are passed on to the HUD only once gui_script
    // is set.
    calculate_variable_values();
    find_player();
}

void store_item_controller::find_player() {
    // Called again before each use, so a player that appears after on_enable is still found.
    if (player) return;
    if (Object* found = world().find_with_tag("Player")) player = found->ref();
}

void store_item_controller::calculate_variable_values() {
    const SettingsStore& store = settings(world());
    // A count below 0 (a damaged or hand-edited store) owns nothing.
    air_strike_count = std::max(store.get_int("air_strike_count"), 0);
    medic_pack_count = std::max(store.get_int("medic_pack_count"), 0);
    shield_count = std::max(store.get_int("shield_count"), 0);
    if (gui_script) set_gui_values();
}

void store_item_controller::set_gui_values() {
    if (InGameGUI* gui = gui_script.get()) gui->set_items_gui_values(air_strike_count, medic_pack_count, shield_count);
}

bool store_item_controller::guided_shot_ready() const {
    const InGameGUI* gui = gui_script.get();
    // Without a HUD the mission state cannot be asked, and the remaining checks alone decide.
    if (gui && (gui->Mode != 0 || gui->outcome_decided())) return false;
    if (guided_golden_shot::is_auto_shot) return false;
    return player && world().find_first<guided_golden_shot>() && world().find_with_tag("head");
}

void store_item_controller::bombard_enemies() {
    if (air_strike_count < 1) return;
    find_player();
    // This check also covers the unguarded pointers below: the guided_golden_shot that is played
    // and the player that send_jet reads.
    if (!guided_shot_ready()) {
        world().log().write("store_item_controller: the guided shot cannot fire now; the air strike is kept");
        return;
    }
    if (Object* gun = world().find_with_tag("gun")) world().send_message(*gun, "autoaim"_msg);
    world().find_first<guided_golden_shot>()->play_golden_shot();
    const array_start_pos* level = array_start_pos::in_scene(world());
    if (level && level->level_type_is == level_Types::island) send_jet();
    consume_air_strike();
}

// The jet is made turned so that the world's forward, seen from the jet, is the player's
// level view direction: it comes in from behind the player and flies out over the field.
void store_item_controller::send_jet() {
    const Object* player_obj = player.get();
    Vec3 view = player_obj->transform().forward();
    view.y = 0.0f;
    // A view straight up or down has no level part, and normalizing a zero vector would give no
    // usable direction.
    if (glm::length(view) < 1e-4f) view = math::forward;
    // The inverse turns the jet the opposite way: for a view 90 degrees to one side of the world's
    // forward, the jet is turned 90 degrees to the other.
    const Quat turn = glm::inverse(math::look_rotation(glm::normalize(view)));
    world().instantiate(jet_template, player_obj->transform().position(), turn);
}

void store_item_controller::consume_air_strike() {
    // Stops at 0 because this is also a message handler and can run without the count check in
    // bombard_enemies.
    air_strike_count = std::max(air_strike_count - 1, 0);
    settings(world()).set_int("air_strike_count", air_strike_count);
    set_gui_values();
}

void store_item_controller::use_medic_kit() {
    find_player();
    Object* player_obj = player.get();
    if (!player_obj || medic_pack_count < 1) return;
    world().send_message(*player_obj, "use_medic_kit"_msg);
    medic_pack_count -= 1;
    settings(world()).set_int("medic_pack_count", medic_pack_count);
    set_gui_values();
}

}  // namespace bc
