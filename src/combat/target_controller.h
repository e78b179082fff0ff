#pragma once

#include <string>

#include "combat/cal_board_score.h"
#include "platform/engine/world.h"

namespace bc {

// The face a ring board shows the rifle and the bullet camera: scores a hit point, and takes
// a scoring hit to the mission rules. A scored board is blown up in missions and stays in
// battles, where both sides shoot the same boards. A blown-up board leaves for a moment a copy
// of itself with the shot's hole, which the explosion follows.
class target_controller : public Behaviour {
    BC_BEHAVIOUR(target_controller, Behaviour)

public:
    ObjectRef center_transform;
    // Template of the effect made where the board is destroyed (from the level record).
    std::string explosion;

    int bullet_hit_at(float x, float y, float z);
    void bullet_hit_score(int score);

    void awake() override;

private:
    void read_explosion();
    // The explosion's template, or empty (logged) when the level names one that does not exist.
    std::string explosion_to_make();
    void explode();
    // Leaves the copy with the hole in the board's place; false when it cannot show one.
    bool show_hit_moment(const std::string& effect);

    Ref<cal_board_score> board_score;
    // Where the last hit asked about landed, in the board's own space, so the hole stays on
    // the board's face even when the board moved during a bullet camera's flight.
    Vec3 last_hit{0.0f};
};
BC_MESSAGES(target_controller, BC_HANDLER(target_controller, bullet_hit_score))

}  // namespace bc
