#pragma once

#include <vector>

namespace bc {

class Object;
class Transform;

// The objects of one world whose position, rotation, scale or parent changed since the log was
// last taken, each once, in the order they first moved. Only objects with something watched at
// or below them are logged (see Transform::watch_moves), so a watcher that catches up with the
// log pays for what moved, not for what there is. A moved object stands for its whole subtree.
class MoveLog {
public:
    struct Move {
        Object* object;
        bool reparented;  // it was given another parent, so every chain through it changed
    };

    MoveLog() = default;
    MoveLog(const MoveLog&) = delete;
    MoveLog& operator=(const MoveLog&) = delete;

    bool empty() const { return moves_.empty(); }
    // Hands the logged moves over and starts the log afresh; objects removed since they moved
    // are left out. The list is good until the next take() or the next removal of an object.
    const std::vector<Move>& take();

private:
    friend class Transform;

    void add(Transform& transform, bool reparented);
    void drop(const Transform& transform);

    std::vector<Move> moves_;  // a removed object leaves a null behind
    std::vector<Move> taken_;
};

}  // namespace bc
