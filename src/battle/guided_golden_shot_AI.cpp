/*
 * Alternates control between the player and the simulated opponent. start_your_behaviour finds the
 * player's scripts, then picks a side from the game mode and the rounds remaining, and leaves one
 * of the two aim scripts enabled. On the opponent's turn MouseLook_AI runs the clock and calls
 * play_golden_shot, which starts a timed coroutine that zooms, fires and then gives movement back.
 */
#include "battle/guided_golden_shot_AI.h"

#include <string>

#include "battle/MouseLook_AI.h"
#include "core/InGameGUI.h"
#include "core/game_data.h"
#include "weapon/FPSController.h"
#include "weapon/Gun.h"
#include "weapon/MouseLook.h"

namespace bc {

void guided_golden_shot_AI::on_enable() {
    if (game_mode_read) return;
    game_mode_read = true;
    game_mode = game_data::Instance(world()).get_gameMode();
}

void guided_golden_shot_AI::find_player() {
    // References already held are kept, so a repeated call looks up just what is missing.
    if (!player) {
        if (Object* found = world().find_with_tag("Player")) player = found->ref();
    }
    Object* player_obj = player.get();
    if (!player_obj) return;
    if (!mouse_look_script) {
        if (auto* look = player_obj->get<MouseLook>()) mouse_look_script = look->ref<MouseLook>();
    }
    if (!mouse_look_AI_script) {
        if (auto* look = player_obj->get<MouseLook_AI>()) mouse_look_AI_script = look->ref<MouseLook_AI>();
    }
}

void guided_golden_shot_AI::start_your_behaviour() {
    if (Object* hair = cross_hair.get(); hair && !hair->active_self()) hair->set_active(true);
    find_player();
    // Outside mode 1 the turn is the player's; in mode 1 the parity decides, so 5 rounds left is
    // the player's turn and 4 the opponent's.
    const bool players_turn = game_mode != 1 || InGameGUI::remain_round % 2 != 0;
    if (players_turn) {
        start_players_turn();
    } else {
        start_opponents_turn();
    }
}

void guided_golden_shot_AI::start_players_turn() {
    // The same message is sent here when zoomed and in golden_shot when not, so it is relied on as
    // a toggle and needs the check first.
    if (Gun::Zooming) {
        if (Object* player_obj = player.get()) world().send_message(*player_obj, "zoom_pressed"_msg);
    }
    if (Text* text = current_round_text.get()) text->text = std::to_string(current_round);
    start_sequence(show_round_banner());
    enable_all();
    if (auto* ai = mouse_look_AI_script.get()) ai->set_enabled(false);
    if (auto* look = mouse_look_script.get()) look->set_enabled(true);
    if (Object* clock = time_controller.get()) clock->set_active(true);
}

void guided_golden_shot_AI::start_opponents_turn() {
    // Counted on the opponent's turn, so the player's first banner shows 1 and the one after an
    // opponent's turn shows 2.
    current_round += 1;
    disable_all();
    if (auto* look = mouse_look_script.get()) look->set_enabled(false);
    // Enabling runs begin_turn, which resets the clock and target. The script is switched off
    // after its shot and at the player's turn, so this starts it afresh.
    if (auto* ai = mouse_look_AI_script.get()) ai->set_enabled(true);
}

Task guided_golden_shot_AI::show_round_banner() {
    Object* banner = battle_round_panel.get();
    if (!banner) co_return;
    banner->set_active(true);
    co_await wait_seconds{banner_seconds};
    // Looked up again because the banner may have been destroyed during the wait.
    if (Object* still_there = battle_round_panel.get()) still_there->set_active(false);
}

void guided_golden_shot_AI::play_golden_shot() {
    is_auto_shot = true;
    start_sequence(golden_shot());
}

// The shot comes about 0.4 s (0.1 + 0.15 + 0.15) plus a frame after the start, and the player is
// looked up anew after the waits.
Task guided_golden_shot_AI::golden_shot() {
    find_player();
    co_await wait_seconds{wait_before_aim};
    set_aim_controls_enabled(false);
    co_await next_frame{};
    co_await wait_seconds{wait_after_aim};
    if (!Gun::Zooming) {
        if (Object* player_obj = player.get()) world().send_message(*player_obj, "zoom_pressed"_msg);
    }
    co_await wait_seconds{wait_after_zoom};
    // The shot goes to the rifle itself, so the player's controls stay hidden and the player's
    // aim stays off: the opponent's turn hands the player nothing until the player's next turn.
    // A battle left while the sequence ran must not score a shot for the opponent.
    if (!MouseLook_AI::is_over) {
        // Set before the message so that it is already up when the shot is handled.
        InGameGUI::is_opponent_round = true;
        if (Object* player_obj = player.get()) world().send_message(*player_obj, "shoot_pressed"_msg);
    }
    set_movement_enabled(true);
    co_await wait_seconds{wait_after_shot};
    is_auto_shot = false;
}

void guided_golden_shot_AI::show_controls(bool shown) {
    for (const ObjectRef& entry : objs_to_disable) {
        if (Object* o = entry.get()) {
            o->set_active(shown);
        } else {
            world().log().write("guided_golden_shot Error : Obj not found");
        }
    }
}

void guided_golden_shot_AI::set_aim_controls_enabled(bool enabled) {
    if (auto* look = mouse_look_script.get()) look->set_enabled(enabled);
    set_movement_enabled(enabled);
}

void guided_golden_shot_AI::set_movement_enabled(bool enabled) {
    Object* player_obj = player.get();
    if (!player_obj) return;
    if (auto* controller = player_obj->get<FPSController>()) controller->set_enabled(enabled);
}

}  // namespace bc
