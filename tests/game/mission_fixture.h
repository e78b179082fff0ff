#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameManager.h"
#include "core/InGameGUI.h"
#include "core/array_start_pos.h"
#include "core/game_starter.h"
#include "core/time_controller.h"
#include "support/test_world.h"

namespace bc::mission_test {

// Keeps the messages a stand-in object receives, as "name" or "name:argument".
class MessageLog : public Behaviour {
    BC_BEHAVIOUR(MessageLog, Behaviour)

public:
    std::vector<std::string> calls;
    int count(std::string_view call) const;

    void Show_Custom_Interstitial() { calls.push_back("Show_Custom_Interstitial"); }
    void show_ad_without_date_checker(std::string network) { calls.push_back("show_ad_without_date_checker:" + network); }
    void show_banner() { calls.push_back("show_banner"); }
    void hide_banner() { calls.push_back("hide_banner"); }
    void check_more_pictures() { calls.push_back("check_more_pictures"); }
    void play_kill_them_all() { calls.push_back("play_kill_them_all"); }
    void play_mission_accomplished() { calls.push_back("play_mission_accomplished"); }
    void play_generic_mission_fail() { calls.push_back("play_generic_mission_fail"); }
    void mission_complete() { calls.push_back("mission_complete"); }
    void set_text(int n) { calls.push_back("set_text:" + std::to_string(n)); }
    void set_added_text(int n) { calls.push_back("set_added_text:" + std::to_string(n)); }
    void my_spawn_id(int n) { calls.push_back("my_spawn_id:" + std::to_string(n)); }
    void SwitchGun(int n) { calls.push_back("SwitchGun:" + std::to_string(n)); }
    void custom_start() { calls.push_back("custom_start"); }
    void refresh_counts() { calls.push_back("refresh_counts"); }
    void check_rate_us() { calls.push_back("check_rate_us"); }
    void game_is_ended(bool won) { calls.push_back(std::string("game_is_ended:") + (won ? "true" : "false")); }
    void battle_is_ended(bool won) { calls.push_back(std::string("battle_is_ended:") + (won ? "true" : "false")); }
};
BC_MESSAGES(MessageLog, BC_HANDLER(MessageLog, Show_Custom_Interstitial),
            BC_HANDLER(MessageLog, show_ad_without_date_checker), BC_HANDLER(MessageLog, show_banner),
            BC_HANDLER(MessageLog, hide_banner), BC_HANDLER(MessageLog, check_more_pictures),
            BC_HANDLER(MessageLog, play_kill_them_all), BC_HANDLER(MessageLog, play_mission_accomplished),
            BC_HANDLER(MessageLog, play_generic_mission_fail), BC_HANDLER(MessageLog, mission_complete),
            BC_HANDLER(MessageLog, set_text), BC_HANDLER(MessageLog, set_added_text),
            BC_HANDLER(MessageLog, my_spawn_id), BC_HANDLER(MessageLog, SwitchGun),
            BC_HANDLER(MessageLog, custom_start), BC_HANDLER(MessageLog, refresh_counts),
            BC_HANDLER(MessageLog, check_rate_us), BC_HANDLER(MessageLog, game_is_ended),
            BC_HANDLER(MessageLog, battle_is_ended))

// Stands in for the opponent's turn manager: logs the turns it is given and, on the
// opponent's turns, scores its next planned shot half a second later.
class FakeTurnManager : public Behaviour {
    BC_BEHAVIOUR(FakeTurnManager, Behaviour)

public:
    std::vector<int> opponent_shots;
    std::vector<std::string> calls;

    void start_your_behaviour();
    void disable_all() { calls.push_back("disable_all"); }

private:
    Task shoot_later(int score);
    std::size_t next_shot = 0;
};
BC_MESSAGES(FakeTurnManager, BC_HANDLER(FakeTurnManager, start_your_behaviour),
            BC_HANDLER(FakeTurnManager, disable_all))

// Answers to the turn manager's class name, so the mission can enable it.
class NamedTurnManager final : public FakeTurnManager {
public:
    const char* class_name() const override { return "guided_golden_shot_AI"; }
};

// One level configuration template as the fixture registers it.
struct Level {
    int require_score = 50;
    int total_bullets = 10;
    float total_time = 60.0f;
    float star_time = 30.0f;
    int more_than_rings = 3;
    int more_than_value = 9;
    int save_bullets = 4;
    int number_of_rounds = 3;
    level_Types type = level_Types::shooting_range;
    std::vector<int> level_elements;
    int enemy_points = 0;
};

// The mission scene "1" in small: the display with its texts and panels, the clock, the
// set-up controller with level and battle templates, enemy templates, and stand-ins tagged
// as the player, voice cues, ads, items, tutorial and opponent. Resets the mission statics.
class MissionScene {
public:
    explicit MissionScene(int menu_level = 1, int game_mode = 0);

    test::TestWorld t;
    // Index = level number; element 0 is not a level.
    std::vector<Level> levels{Level{}, Level{}};
    std::vector<Level> battles{Level{}};
    int enemy_kinds = 3;

    // Registers the templates and loads the scene (again, for a second mission start).
    void build();
    // Lets the scene start running, then taps the start panel's button.
    void tap_start();

    InGameGUI& gui() const { return *gui_; }
    GameManager& manager() const { return *manager_; }
    game_starter& starter() const { return *starter_; }
    MessageLog& ads() const { return *ads_; }
    MessageLog& voice() const { return *voice_; }
    MessageLog& player() const { return *player_; }
    MessageLog& display_log() const { return *display_log_; }
    MessageLog& popup(std::string_view name) { return *object(name).get<MessageLog>(); }
    NamedTurnManager& turn_manager() const { return *turn_manager_; }
    Object& object(std::string_view name);
    Text& text(std::string_view name);
    bool shown(std::string_view name) { return object(name).active_self(); }

private:
    void register_templates();
    void make_scene(World& w);
    void make_display(World& w);
    void make_starter(World& w);

    int menu_level_;
    int game_mode_;
    std::map<std::string, Object*, std::less<>> objects_;
    InGameGUI* gui_ = nullptr;
    GameManager* manager_ = nullptr;
    game_starter* starter_ = nullptr;
    MessageLog* ads_ = nullptr;
    MessageLog* voice_ = nullptr;
    MessageLog* player_ = nullptr;
    MessageLog* display_log_ = nullptr;
    NamedTurnManager* turn_manager_ = nullptr;
};

}  // namespace bc::mission_test
