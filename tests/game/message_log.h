/*
 * A behaviour that stands in for real message receivers in tests. Each handler does nothing but
 * append its own name, and its argument if it has one, to a shared list. Tests attach it to an
 * object, run the code that sends messages, then compare the list or count one entry.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/behaviour.h"

namespace bc::test {

// Keeps the messages a stand-in object receives, as "name" or "name:argument".
class MessageLog : public Behaviour {
    BC_BEHAVIOUR(MessageLog, Behaviour)

public:
    // Kept in order of arrival and never cleared here, so a test can compare the full sequence,
    // and an unexpected extra message shows up as well.
    std::vector<std::string> calls;
    // The text must match a whole entry: "set_text" does not count "set_text:5".
    int count(std::string_view call) const;

    void check_more_inst_images() { calls.push_back("check_more_inst_images"); }
    void play_kill_them_all() { calls.push_back("play_kill_them_all"); }
    void play_mission_accomplished() { calls.push_back("play_mission_accomplished"); }
    void play_generic_mission_fail() { calls.push_back("play_generic_mission_fail"); }
    void mission_complete() { calls.push_back("mission_complete"); }
    void click_sound() { calls.push_back("click_sound"); }
    void set_text(int n) { calls.push_back("set_text:" + std::to_string(n)); }
    void set_added_text(int n) { calls.push_back("set_added_text:" + std::to_string(n)); }
    void my_spawn_id(int n) { calls.push_back("my_spawn_id:" + std::to_string(n)); }
    void SwitchGun(int n) { calls.push_back("SwitchGun:" + std::to_string(n)); }
    void custom_start() { calls.push_back("custom_start"); }
    void calculate_variable_values() { calls.push_back("calculate_variable_values"); }
    void oprn_rate_check() { calls.push_back("oprn_rate_check"); }
    // Written as a word, so a win is recorded as "game_is_ended:true" and not as 1.
    void game_is_ended(bool won) { calls.push_back(std::string("game_is_ended:") + (won ? "true" : "false")); }
    void battle_is_ended(bool won) { calls.push_back(std::string("battle_is_ended:") + (won ? "true" : "false")); }
    void bullet_hit_score(int score) { calls.push_back("bullet_hit_score:" + std::to_string(score)); }
    void check_again_remaining_targets() { calls.push_back("check_again_remaining_targets"); }
    void play_golden_shot() { calls.push_back("play_golden_shot"); }
    void zoom_pressed() { calls.push_back("zoom_pressed"); }
    void shoot_pressed() { calls.push_back("shoot_pressed"); }
    // std::to_string writes a float with six decimals, so 0.5 is recorded as
    // "zoom_changed:0.500000".
    void zoom_changed(float value) { calls.push_back("zoom_changed:" + std::to_string(value)); }
    // An empty reference is not dereferenced and is recorded as "set_prev_panel:" with nothing
    // after the colon.
    void set_prev_panel(ObjectRef panel) { calls.push_back("set_prev_panel:" + (panel ? panel->name() : "")); }
    void start_loading(std::string scene) { calls.push_back("start_loading:" + scene); }
    void CallShare() { calls.push_back("CallShare"); }
    void rate_us_ingame_pressed() { calls.push_back("rate_us_ingame_pressed"); }
    void buy_remove_ads() { calls.push_back("buy_remove_ads"); }
    // The fraction is cut off, not rounded, so 12.9 is recorded as "damage_is:12". Tests cannot
    // tell apart damages that differ only after the decimal point.
    void damage_is(float damage) { calls.push_back("damage_is:" + std::to_string(static_cast<int>(damage))); }
};
// Names each recording method above, in no required order. Keep it in step with the class when a
// message is added. count is left out because it reads the log and is not a message.
BC_MESSAGES(MessageLog, BC_HANDLER(MessageLog, check_more_inst_images),
            BC_HANDLER(MessageLog, play_kill_them_all), BC_HANDLER(MessageLog, play_mission_accomplished),
            BC_HANDLER(MessageLog, play_generic_mission_fail), BC_HANDLER(MessageLog, mission_complete), BC_HANDLER(MessageLog, click_sound),
            BC_HANDLER(MessageLog, set_text), BC_HANDLER(MessageLog, set_added_text),
            BC_HANDLER(MessageLog, my_spawn_id), BC_HANDLER(MessageLog, SwitchGun),
            BC_HANDLER(MessageLog, custom_start), BC_HANDLER(MessageLog, calculate_variable_values),
            BC_HANDLER(MessageLog, oprn_rate_check), BC_HANDLER(MessageLog, game_is_ended),
            BC_HANDLER(MessageLog, battle_is_ended), BC_HANDLER(MessageLog, bullet_hit_score),
            BC_HANDLER(MessageLog, check_again_remaining_targets), BC_HANDLER(MessageLog, play_golden_shot),
            BC_HANDLER(MessageLog, zoom_pressed), BC_HANDLER(MessageLog, shoot_pressed),
            BC_HANDLER(MessageLog, zoom_changed), BC_HANDLER(MessageLog, damage_is),
            BC_HANDLER(MessageLog, set_prev_panel), BC_HANDLER(MessageLog, CallShare),
            BC_HANDLER(MessageLog, start_loading),
            BC_HANDLER(MessageLog, rate_us_ingame_pressed), BC_HANDLER(MessageLog, buy_remove_ads))

}  // namespace bc::test
