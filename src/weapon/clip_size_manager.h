#pragma once

#include <vector>

#include "platform/engine/world.h"

namespace bc {

// The magazine display of the mission: one cartridge icon for each round left, and a spent
// cartridge played after each shot.
class clip_size_manager : public Behaviour {
    BC_BEHAVIOUR(clip_size_manager, Behaviour)

public:
    // Entry 0 is not used; icon k stands for the k-th round.
    std::vector<ObjectRef> bullets;
    ObjectRef fired_bullet_anim;
    int last_time_bullets = 0;

    // Sent by the rifle after each shot and refill with the rounds in the magazine.
    void set_bullet_active(int bullets_left);

    void start() override;

private:
    void show_count(int count);
};
BC_MESSAGES(clip_size_manager, BC_HANDLER(clip_size_manager, set_bullet_active))

}  // namespace bc
