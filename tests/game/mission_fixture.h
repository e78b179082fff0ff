#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameManager.h"
#include "core/InGameGUI.h"
#include "core/array_start_pos.h"
#include "core/game_starter.h"
#include "core/time_controller.h"
#include "message_log.h"
#include "platform/services/ad_mediation.h"
#include "support/test_world.h"

namespace bc::mission_test {

using test::MessageLog;

// Resets the statics a mission start reads, for a mission of menu level `level_no`.
void reset_mission_statics(int level_no);

// Level 1 of the shipped levels in the real mission scene "1", loaded and two frames in.
class ShippedLevelOne : public ::testing::Test {
protected:
    void SetUp() override;
    // What a fixture adds to the statics and the fresh data before the scene loads.
    virtual void prepare() {}
    // Steps while the loading screen a way out of the mission opened is up; true once the next
    // scene is there.
    bool pass_loading_screen();

    test::TestWorld t;
    AdMediation ads{t.store()};
};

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
    // The ad package with one network that always has an ad, network banners allowed; the
    // cross-promotion interstitials it is asked for are counted.
    AdMediation ad_package;
    int custom_interstitials = 0;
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
