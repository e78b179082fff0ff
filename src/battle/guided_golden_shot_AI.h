#pragma once

#include <vector>

#include "platform/engine/world.h"
#include "platform/ui/text.h"

namespace bc {

class MouseLook;
class MouseLook_AI;

// The battle's turn manager: at each turn start hands the controls to the player or to the
// simulated opponent, and fires the opponent's shot through the player's own fire button.
class guided_golden_shot_AI : public Behaviour {
    BC_BEHAVIOUR(guided_golden_shot_AI, Behaviour)

public:
    // Up while the opponent's shot sequence runs.
    static inline bool is_auto_shot = false;

    static constexpr float banner_seconds = 1.0f;
    static constexpr float wait_before_aim = 0.1f;
    static constexpr float wait_after_aim = 0.15f;
    static constexpr float wait_after_zoom = 0.15f;
    static constexpr float wait_after_shot = 0.2f;

    // The player's turn clock.
    ObjectRef time_controller;
    // The player's controls, hidden during the opponent's turns.
    std::vector<ObjectRef> objs_to_disable;
    ObjectRef player;
    int game_mode = 0;
    Ref<MouseLook> mouse_look_script;
    Ref<MouseLook_AI> mouse_look_AI_script;
    // The round banner shown at the start of each of the player's turns.
    ObjectRef battle_round_panel;
    ObjectRef cross_hair;
    Ref<Text> current_round_text;
    int current_round = 1;

    void start_your_behaviour();
    void play_golden_shot();
    void enable_all() { show_controls(true); }
    void disable_all() { show_controls(false); }

    void on_enable() override;

private:
    void find_player();
    void start_players_turn();
    void start_opponents_turn();
    void show_controls(bool shown);
    void set_aim_controls_enabled(bool enabled);
    void set_movement_enabled(bool enabled);
    Task show_round_banner();
    Task golden_shot();

    bool game_mode_read = false;
};
BC_MESSAGES(guided_golden_shot_AI, BC_HANDLER(guided_golden_shot_AI, start_your_behaviour),
            BC_HANDLER(guided_golden_shot_AI, enable_all), BC_HANDLER(guided_golden_shot_AI, disable_all))

}  // namespace bc
