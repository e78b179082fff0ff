#pragma once

#include <string>
#include <vector>

#include "core/array_start_pos.h"
#include "core/InGameGUI.h"
#include "platform/engine/world.h"
#include "platform/ui/text.h"

namespace bc {

// Sets a mission up from its level configuration: the environment of the level's type, the
// level instance at its anchor (which moves the player), the initial enemies and the
// briefing; then holds the game frozen until the start tap. A battle picks a random battle
// environment and starts at once.
class game_starter : public Behaviour {
    BC_BEHAVIOUR(game_starter, Behaviour)

public:
    // Alternates the start-of-mission interstitial across the missions of one run.
    static inline bool toggle = false;

    // Element 0 is the island, element 1 the shooting range.
    std::vector<ObjectRef> Environments;
    // Level configuration templates by level number; element 0 is not a level.
    std::vector<std::string> env_array;
    // Anchors by level number (by battle environment index in a battle).
    std::vector<ObjectRef> env_array_pos;
    std::vector<std::string> battle_env_array;
    // Enemy templates by kind.
    std::vector<std::string> prefabs_enemy_objs;
    ObjectRef start_panel;
    ObjectRef ingame_panel;
    ObjectRef tap_start_battle_panel;
    ObjectRef Battle_panel;
    ObjectRef time_controller_go;
    ObjectRef add_bullets;
    std::vector<ObjectRef> objs_disable;
    Ref<Text> level_show_text;
    Ref<Text> require_score_text;
    Ref<Text> save_bullets_text;
    Ref<Text> more_then_rings_text;
    Ref<Text> more_then_ring_no_text;
    Ref<Text> remaining_time;
    // What to do in plain words, with the bullets and the time limit.
    Ref<Text> briefing_text;
    static std::string briefing(const array_start_pos& level);
    // Skips the set-up (a scene that places its level by hand).
    bool play_it_is = false;

    int level_no = 0;
    int game_mode = 0;
    Ref<array_start_pos> pos_script;
    Ref<InGameGUI> gui_script;
    ObjectRef ai_manager_script;
    bool is_game_started = false;
    bool once_called = false;
    ObjectRef ads_obj;

    // The tap on the start panel, or the battle's automatic start; runs once.
    void start_the_game();
    void objs_to_disable();
    void set_mission_desc_values();

    void awake() override;
    void on_enable() override;
    void start() override;

private:
    void set_up_battle();
    void set_up_mission();
    bool create_level(const std::string& template_name, int anchor_index);
    void switch_environment(level_Types type);
    void place_enemies();
    void activate_player();
    void play_start_cue();
    void alternate_start_interstitial();
    void send_to_ads(Msg message);

    bool enabled_once = false;
};
BC_MESSAGES(game_starter, BC_HANDLER(game_starter, start_the_game), BC_HANDLER(game_starter, objs_to_disable),
            BC_HANDLER(game_starter, set_mission_desc_values))

}  // namespace bc
