/*
 * Turns the rules component of an ended mission or battle into a MissionOutcome, and that outcome
 * into one line of JSON. poll() looks the component up in the world, gives nothing until it says
 * the game has ended, then copies its values and remembers it so the same end is not reported
 * twice. json_line() works from the copied values alone and passes a battle on to its own layout.
 */
#include "app/mission_report.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "combat/player_damage_controller.h"
#include "core/GameManager.h"
#include "core/InGameGUI.h"
#include "core/level_success.h"
#include "core/time_controller.h"
#include "platform/engine/world.h"
#include "platform/services/settings_store.h"

namespace bc {

namespace {

// Battle turns alternate, the player's first.
void split_turns(const std::vector<int>& turns, MissionOutcome& o) {
    // Turns 30, 20, 25 give the player 30 and 25 and the opponent 20.
    for (std::size_t i = 0; i < turns.size(); ++i) (i % 2 == 0 ? o.player_turns : o.opponent_turns).push_back(turns[i]);
}

}  // namespace

std::string MissionOutcome::battle_result() const {
    if (score > opponent_score) return "won";
    return score < opponent_score ? "lost" : "tie";
}

std::string MissionOutcome::battle_json_line() const {
    // ordered_json keeps the keys in the order they are set here; plain json would sort them by
    // name.
    nlohmann::ordered_json j;
    j["mode"] = mode;
    j["player_turns"] = player_turns;
    j["opponent_turns"] = opponent_turns;
    j["player_total"] = score;
    j["opponent_total"] = opponent_score;
    j["result"] = battle_result();
    j["coins_earned"] = coins_earned;
    j["stored"] = stored;
    return j.dump();
}

std::string MissionOutcome::json_line() const {
    if (mode == "battle") return battle_json_line();
    nlohmann::ordered_json j;
    j["level"] = level;
    j["mode"] = mode;
    j["won"] = won;
    j["score"] = score;
    j["required_score"] = required_score;
    j["bullets_left"] = bullets_left;
    j["good_shots"] = good_shots;
    j["bonus_bullets"] = bonus_bullets;
    // Rounded to centiseconds so the line does not depend on float printing.
    j["time_left"] = std::round(static_cast<double>(time_left) * 100.0) / 100.0;
    j["coins_earned"] = coins_earned;
    j["stars_stored"] = stars_stored;
    j["stored"] = stored;
    if (player_dead) j["player_dead"] = true;
    return j.dump();
}

std::optional<MissionOutcome> MissionReporter::poll(World& world) {
    Object* rules = world.find_with_tag("ingamegui");
    InGameGUI* gui = rules ? rules->get<InGameGUI>() : nullptr;
    // The same component gives nothing on later polls, so another mission is reported only when it
    // comes with another InGameGUI.
    if (!gui || !gui->is_game_ended || gui == reported_.get()) return std::nullopt;
    reported_ = gui->ref<InGameGUI>();
    MissionOutcome o;
    o.level = gui->gameMode == 1 ? 0 : gui->level_no;
    o.mode = gui->gameMode == 1 ? "battle" : "mission";
    o.won = gui->game_status;
    o.score = gui->gameMode == 1 ? gui->playerRoundScore : gui->current_score;
    o.required_score = gui->total_score_req;
    o.bullets_left = gui->bullet_remaining;
    o.good_shots = gui->current_more_than;
    o.bonus_bullets = gui->add_bullets;
    // A clock that ran below zero is reported as 0.
    o.time_left = std::max(0.0f, time_controller::time_left);
    o.coins_earned = gui->total_coins;
    const SettingsStore* store = world.service<SettingsStore>();
    o.stars_stored = gui->gameMode == 1 || !store ? 0 : level_success::stored_stars(*store, gui->level_no);
    // Read at this one poll: a save that goes through later does not change the outcome already
    // returned. With no store it is false.
    o.stored = store && !store->pending();
    const Object* player = world.find_with_tag("Player");
    const auto* health = player ? player->get<player_damage_controller>() : nullptr;
    o.player_dead = health && health->is_player_dead;
    if (gui->gameMode == 1) split_turns(gui->turn_scores, o);
    // Copied for a mission too, but only a battle's line writes it.
    o.opponent_score = gui->aiRoundScore;
    return o;
}

}  // namespace bc
