#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "platform/engine/behaviour.h"

namespace bc {

class World;
class InGameGUI;

// What one ended mission came to, as the --report file records it.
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

    std::string json_line() const;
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
