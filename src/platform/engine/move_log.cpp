/*
 * Each logged transform keeps its index into moves_ in logged_at_, with -1 meaning not logged,
 * which makes repeat moves and removals constant-time.
 */
#include "platform/engine/move_log.h"

#include <algorithm>

#include "platform/engine/object.h"

namespace bc {

const std::vector<MoveLog::Move>& MoveLog::take() {
    taken_.clear();
    taken_.swap(moves_);
    std::erase_if(taken_, [](const Move& m) { return !m.object; });
    for (const Move& m : taken_) m.object->transform().logged_at_ = -1;
    return taken_;
}

void MoveLog::add(Transform& transform, bool reparented) {
    if (transform.logged_at_ >= 0) {
        moves_[static_cast<std::size_t>(transform.logged_at_)].reparented |= reparented;
        return;
    }
    transform.logged_at_ = static_cast<int>(moves_.size());
    moves_.push_back({&transform.object(), reparented});
}

void MoveLog::drop(const Transform& transform) {
    // Nulled rather than erased, since erasing would shift the indices other transforms hold;
    // take() filters it out.
    moves_[static_cast<std::size_t>(transform.logged_at_)].object = nullptr;
}

}  // namespace bc
