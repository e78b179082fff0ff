#pragma once

#include <string>

#include "combat/cal_board_score.h"
#include "platform/engine/world.h"

namespace bc {

// The face a ring board shows the rifle and the bullet camera: scores a hit point, and takes
// a scoring hit to the mission rules. A scored board is blown up in missions and stays in
// battles, where both sides shoot the same boards.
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
    void explode();

    Ref<cal_board_score> board_score;
};
BC_MESSAGES(target_controller, BC_HANDLER(target_controller, bullet_hit_score))

}  // namespace bc
