#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/engine/random.h"
#include "platform/ui/picture.h"

namespace bc {

// One round of a battle as one participant played it.
struct RoundData {
    int score = 0;
    bool isWin = false;
};

// A participant of a battle: a name, a picture, and the three rounds. Round numbers outside
// 0..2 are ignored by every operation.
class ShootingPlayer {
public:
    static constexpr int round_count = 3;
    // The names an opponent (and the player's stand-in record) can get.
    static constexpr std::array<const char*, 30> random_names = {
        "John",   "Michelle", "Amy",     "Kim",    "Mary",     "David",  "Sunny",  "James",   "Maria",  "Michael",
        "Sarah",  "Robert",   "Lily",    "William", "Jessica", "Paul",   "Crystal", "Peter",  "Jennifer", "George",
        "Rachel", "Thomas",   "Lisa",    "Daniel", "Elizabeth", "Kevin", "Angela", "Richard", "Emily",  "Charles"};

    std::shared_ptr<Picture> playerIcon;
    std::string playerName;
    std::array<RoundData, round_count> rounds{};
    bool isWin = false;

    // Gives the record one of the names, drawn uniformly.
    void SetRandomName(Random& random);
    RoundData* GetRoundData(int i);
    bool GetRoundWin(int i) const;
    void SetRoundWin(int i);
    // Adds `score` to round i's score.
    void SetRoundScore(int i, int score);

private:
    static bool in_range(int i) { return i >= 0 && i < round_count; }
};

}  // namespace bc
