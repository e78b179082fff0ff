/*
 * Turns reported outcomes into one delayed result message on this object. Each report stores its
 * status before end_game, which lets only the first schedule a send and play a cue.
 */
#include "core/GameManager.h"

#include "core/game_data.h"

namespace bc {

namespace {

constexpr float mission_end_delay = 1.5f;
constexpr float battle_end_delay = 0.1f;

}  // namespace

// The flag is static and outlives the scene, so each start clears it.
void GameManager::start() { waves_completed = false; }

void GameManager::game_win_called() {
    is_game_status = true;
    end_game();
}

void GameManager::game_lost_called() {
    is_game_status = false;
    end_game();
}

void GameManager::player_dead() {
    is_game_status = false;
    end_game();
}

void GameManager::battle_end_called() {
    is_game_status = true;
    end_game();
}

void GameManager::end_game() {
    // A later report stops here with its status already stored: a loss within 1.5 seconds of a win
    // makes the message carry false.
    if (game_end_called) return;
    game_end_called = true;
    if (game_data::Instance(world()).get_gameMode() == 1) {
        invoke("send_battle_is_ended"_msg, battle_end_delay);
        if (is_game_status) voice_cue("mission_complete"_msg);
        return;
    }
    invoke("send_game_is_ended"_msg, mission_end_delay);
    voice_cue(is_game_status ? "play_mission_accomplished"_msg : "play_generic_mission_fail"_msg);
}

void GameManager::send_game_is_ended() { world().send_message(object(), "game_is_ended"_msg, is_game_status); }

void GameManager::send_battle_is_ended() { world().send_message(object(), "battle_is_ended"_msg, is_game_status); }

void GameManager::send_pending_end() {
    if (is_invoking("send_game_is_ended"_msg)) {
        // Cancelled before sending, so the result cannot go out a second time when the delay runs
        // out.
        cancel_invoke("send_game_is_ended"_msg);
        send_game_is_ended();
    }
    if (is_invoking("send_battle_is_ended"_msg)) {
        cancel_invoke("send_battle_is_ended"_msg);
        send_battle_is_ended();
    }
}

void GameManager::voice_cue(Msg cue) {
    // Without a tagged object the cue is skipped.
    if (Object* sound = world().find_with_tag("interactive_sound")) world().send_message(*sound, cue, {}, false);
}

}  // namespace bc
