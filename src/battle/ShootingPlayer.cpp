/*
 * Keeps one participant's name and round results, checking the index first so that a bad one gives
 * null or false and changes nothing.
 */
#include "battle/ShootingPlayer.h"

namespace bc {

void ShootingPlayer::SetRandomName(Random& random) {
    // The upper bound is exclusive, so 30 names give indexes 0 to 29.
    playerName = random_names[static_cast<std::size_t>(random.range(0, static_cast<int>(random_names.size())))];
}

RoundData* ShootingPlayer::GetRoundData(int i) { return in_range(i) ? &rounds[static_cast<std::size_t>(i)] : nullptr; }

bool ShootingPlayer::GetRoundWin(int i) const { return in_range(i) && rounds[static_cast<std::size_t>(i)].isWin; }

void ShootingPlayer::SetRoundWin(int i) {
    if (in_range(i)) rounds[static_cast<std::size_t>(i)].isWin = true;
}

void ShootingPlayer::SetRoundScore(int i, int score) {
    if (in_range(i)) rounds[static_cast<std::size_t>(i)].score += score;
}

}  // namespace bc
