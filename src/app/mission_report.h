#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"

namespace bc {

class World;
class InGameGUI;

// What one ended mission or battle came to, as the --report file records it. A battle's line
// has its own fields: each turn's score for both sides, both totals, the result and the coins.
struct MissionOutcome {
    int level = 0;
    std::string mode;  // "mission" or "battle"
    bool won = false;
    int score = 0;
    int required_score = 0;
    int bullets_left = 0;
    int good_shots = 0;
    int bonus_bullets = 0;
    float time_left = 0.0f;
    int coins_earned = 0;
    int stars_stored = 0;
    // The settings store holds what the mission earned; false while the disk refuses it.
    bool stored = false;
    // The enemy's fire killed the player; the line says so ("player_dead": true) only then.
    bool player_dead = false;
    // A battle's scores by turn, the player's and the opponent's, and the opponent's total.
    std::vector<int> player_turns;
    std::vector<int> opponent_turns;
    int opponent_score = 0;

    std::string json_line() const;
    // "won", "lost" or "tie", by the two totals of a battle.
    std::string battle_result() const;

private:
    std::string battle_json_line() const;
};

// Watches the mission scene and reports each mission once, when it has ended.
class MissionReporter {
public:
    // The outcome of a mission that ended since the last call, if any.
    std::optional<MissionOutcome> poll(World& world);

private:
    Ref<InGameGUI> reported_;  // the rules of the mission already reported
};

}  // namespace bc
