/*
 * Builds a level and then gates its start. Awake picks the mode and creates the level, leaving its
 * record in pos_script for the later steps; on_enable freezes time and looks up the interface and
 * the turn manager; start fills in the briefing and, in a battle, goes straight on to
 * start_the_game. A mission instead waits for that same method to arrive as a message. It releases
 * time, swaps the panels and disables the behaviour, and once_called turns later calls into
 * no-ops.
 */
#include "core/game_starter.h"

#include <sstream>

#include "core/GameManager.h"
#include "core/game_data.h"
#include "core/time_controller.h"
#include "platform/services/settings_store.h"

namespace bc {

namespace {

// A number of seconds as written plainly: 45 or 45.5.
std::string plain_number(float value) {
    // Default stream formatting drops trailing zeros, where std::to_string would give 45.000000.
    std::ostringstream out;
    out << value;
    return out.str();
}

// A negative or too large index yields the fallback, by default an empty string or empty
// reference, which the callers test for instead of checking the index themselves.
template <class T>
T element_or(const std::vector<T>& list, int index, T fallback = {}) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return fallback;
    return list[static_cast<std::size_t>(index)];
}

}  // namespace

void game_starter::awake() {
    if (Object* ads = world().find_with_tag("ads_obj")) ads_obj = ads->ref();
    GameManager::level_start_count += 1;
    // Counted before the play_it_is check, so hand-placed scenes take part too: starts 2, 4 and 6
    // send the message, 1, 3 and 5 do not.
    if (GameManager::level_start_count % 2 == 0) send_to_ads("check_more_inst_images"_msg);
    if (play_it_is) return;
    game_mode = game_data::Instance(world()).get_gameMode();
    if (game_mode == 1) {
        set_up_battle();
    } else {
        set_up_mission();
    }
}

void game_starter::set_up_battle() {
    level_no = world().random().range(0, static_cast<int>(battle_env_array.size()));
    create_level(element_or(battle_env_array, level_no), level_no);
    // The member level_no keeps the environment index, while the shared number becomes 0.
    // level_success stores no stars for a level below 1, so a battle cannot touch mission
    // progress.
    GameManager::level_no = 0;
}

void game_starter::set_up_mission() {
    level_no = GameManager::level_no;
    // Brings the number into the range of real levels: with 31 templates, 1 to 30 pass, while 0
    // and 31 both become 1. The result is written back so that other readers of
    // GameManager::level_no see the level actually built.
    if (level_no <= 0) level_no = 1;
    if (level_no >= static_cast<int>(env_array.size())) {
        world().log().write("level number is greater than what we have made");
        level_no = 1;
    }
    GameManager::level_no = level_no;
    // The next two calls need the level: switch_environment is given a value read through
    // pos_script, and place_enemies dereferences it unchecked. Neither may run unless create_level
    // has succeeded.
    if (!create_level(element_or(env_array, level_no), level_no)) return;
    switch_environment(pos_script->level_type_is);
    place_enemies();
}

bool game_starter::create_level(const std::string& template_name, int anchor_index) {
    if (template_name.empty()) return false;
    const Object* anchor = element_or(env_array_pos, anchor_index).get();
    // Tested before instantiating, so a missing anchor leaves nothing behind in the world.
    if (!anchor) {
        world().log().write("game_starter: no anchor for level template " + template_name);
        return false;
    }
    Object* level = world().instantiate(template_name, anchor->transform().position(), anchor->transform().rotation());
    if (!level) return false;
    array_start_pos* record = level->get<array_start_pos>();
    if (!record) {
        world().log().write("game_starter: level template " + template_name + " has no array_start_pos");
        return false;
    }
    pos_script = record->ref<array_start_pos>();
    return true;
}

void game_starter::switch_environment(level_Types type) {
    // Shows the chosen environment without hiding the other, so both must start hidden for just
    // one to be seen.
    set_shown(element_or(Environments, type == level_Types::island ? 0 : 1), true);
}

void game_starter::place_enemies() {
    const array_start_pos& record = *pos_script;
    std::size_t point = 0;
    for (const int kind : record.level_elements) {
        // An unknown kind is skipped without using up a position. With two templates, the elements
        // 0, 9, 1 put kind 0 at position 0 and kind 1 at position 1.
        if (kind < 0 || kind >= static_cast<int>(prefabs_enemy_objs.size())) continue;
        if (point >= record.array_enemy_pos.size()) {
            world().log().write("game_starter: level " + std::to_string(level_no) +
                                " places more enemies than it has enemy positions");
            return;
        }
        if (Object* marker = record.array_enemy_pos[point].get()) {
            Object* enemy = world().instantiate(prefabs_enemy_objs[static_cast<std::size_t>(kind)],
                                                marker->transform().position(), math::identity());
            // Kind 0 alone is told the index of its position, and before the marker's own message,
            // so the id is sent by the time the placement acts on the enemy.
            if (enemy && kind == 0) world().send_message(*enemy, "my_spawn_id"_msg, static_cast<int>(point));
            // The placement may give the enemy a path or set up its weapon.
            if (enemy) world().send_message(*marker, "enemy_placed"_msg, enemy->ref(), false);
        }
        // Advances even when the marker is gone, so later enemies keep their own positions.
        ++point;
    }
}

void game_starter::on_enable() {
    // Enabling the behaviour again after start_the_game has disabled it would otherwise freeze a
    // running game and set Mode back to -1.
    if (enabled_once) return;
    enabled_once = true;
    if (Object* display = world().find_with_tag("ingamegui")) {
        if (auto* gui = display->get<InGameGUI>()) gui_script = gui->ref<InGameGUI>();
    }
    if (Object* turn_manager = InGameGUI::enable_turn_manager(world())) ai_manager_script = turn_manager->ref();
    if (InGameGUI* gui = gui_script.get()) gui->Mode = -1;
    world().time().scale = 0.0f;
}

void game_starter::start() {
    if (InGameGUI* gui = gui_script.get()) gui->Mode = -1;
    if (game_mode == 1) activate_player();
    set_mission_desc_values();
    play_start_cue();
    alternate_start_interstitial();
    // Has to come last: it sets Mode to 0 and the time scale to 1, undoing the hold made above and
    // in on_enable, and the player must already be active by then.
    if (game_mode == 1) start_the_game();
}

void game_starter::activate_player() {
    // The rig may be inactive, which a search by tag would not see.
    for (const auto& candidate : world().objects()) {
        if (candidate->compare_tag("Player")) {
            candidate->set_active(true);
            return;
        }
    }
}

void game_starter::set_mission_desc_values() {
    set_text(level_show_text, std::to_string(level_no));
    const array_start_pos* record = pos_script.get();
    // Without a record, as when the set-up was skipped or failed, the level number is still shown
    // and the other texts keep what they had.
    if (!record) return;
    set_text(require_score_text, std::to_string(record->require_score));
    set_text(save_bullets_text, std::to_string(record->save_bullets));
    set_text(more_then_rings_text, std::to_string(record->more_than_rings));
    set_text(more_then_ring_no_text, std::to_string(record->more_than_value));
    set_text(remaining_time, plain_number(record->star_time));
    set_text(briefing_text, briefing(*record));
}

namespace {

// "1 bullet", "7 bullets".
std::string count_of(int n, const std::string& thing) { return std::to_string(n) + " " + thing + (n == 1 ? "" : "s"); }

}  // namespace

// Builds the text from the record alone. A shooting range with require_score 40 and total_bullets
// 6 begins "Hit the boards and score 40 points with 6 bullets."; an island level adds the warning
// about return fire. The limit comes from total_time, the star condition from star_time.
std::string game_starter::briefing(const array_start_pos& level) {
    const std::string goal = "score " + count_of(level.require_score, "point") + " with " +
                             count_of(level.total_bullets, "bullet") + ".";
    const std::string task = level.level_type_is == level_Types::island
                                 ? "Shoot the soldiers and " + goal + " They fire back: stay alive."
                                 : "Hit the boards and " + goal;
    return task + " Time limit " + clock_text(level.total_time) + ". For more stars: " +
           count_of(level.more_than_rings, "shot") + " of ring " + std::to_string(level.more_than_value) +
           " or better, " + count_of(level.save_bullets, "bonus bullet") + ", " + clock_text(level.star_time) +
           " left on the clock.";
}

void game_starter::play_start_cue() {
    Object* sound = world().find_with_tag("interactive_sound");
    if (!sound) return;
    const bool picked = world().random().range(0, 2) == 0;
    // Level 1 gets the cue whatever the draw gives. In a battle level_no is the environment index,
    // so environment 1 does as well.
    if (picked || level_no == 1) world().send_message(*sound, "play_kill_them_all"_msg, {}, false);
}

// The flag is static and so outlives this object: the first start of a run only sets it, the
// second clears it and shows the interstitial, the third sets it again.
void game_starter::alternate_start_interstitial() {
    if (!toggle) {
        toggle = true;
        return;
    }
    toggle = false;
    if (InGameGUI* gui = gui_script.get()) gui->Show_Custom_Interstitial();
}

void game_starter::send_to_ads(Msg message) {
    // Searches again while the reference is empty, since the object may not have existed during
    // awake. If there is still none, the message is dropped.
    if (!ads_obj) {
        if (Object* ads = world().find_with_tag("ads_obj")) ads_obj = ads->ref();
    }
    if (Object* ads = ads_obj.get()) world().send_message(*ads, message, {}, false);
}

void game_starter::start_the_game() {
    // A second tap must not count another round or send the start messages again.
    if (once_called) return;
    once_called = true;
    is_game_started = true;
    world().time().scale = 1.0f;
    set_shown(time_controller_go, true);
    if (InGameGUI* gui = gui_script.get()) {
        gui->Mode = 0;
        gui->Hide_Banner();
    }
    if (game_mode == 1) {
        set_shown(tap_start_battle_panel, false);
        set_shown(Battle_panel, true);
        // Raised before the turn manager is told to start. The parity tells whose turn it is:
        // hit_marker takes an even number as the opponent's.
        InGameGUI::remain_round += 1;
        if (Object* turn_manager = ai_manager_script.get()) {
            world().send_message(*turn_manager, "start_your_behaviour"_msg);
        }
    } else {
        if (Object* tutorial = world().find_with_tag("tut_manager")) {
            world().send_message(*tutorial, "custom_start"_msg);
        }
        set_shown(ingame_panel, true);
    }
    set_shown(start_panel, false);
    const SettingsStore* settings = world().service<SettingsStore>();
    // A missing settings store counts as a tutorial value other than 1, so the object is shown
    // then too.
    if (!settings || settings->get_int("tutorial") != 1) set_shown(add_bullets, true);
    set_enabled(false);
}

// Runs on a message; no step of the set-up calls it.
void game_starter::objs_to_disable() {
    for (const ObjectRef& hidden : objs_disable) set_shown(hidden, false);
}

}  // namespace bc
