#pragma once

#include <vector>

#include "platform/engine/world.h"
#include "platform/media/animation.h"

namespace bc {

// Moves its object from point to point along a path: the container and all its descendants in
// depth-first order. It starts at the point nearest to it and then loops over the points after
// the container, or goes back and forth through the whole list. It stands still while the
// bullet camera runs.
class move_btmlinear_pts : public Behaviour {
    BC_BEHAVIOUR(move_btmlinear_pts, Behaviour)

public:
    static constexpr float speed_up = 3.0f;
    static constexpr const char* up_clip = "up_anim";

    // Set in the scene.
    ObjectRef pts_container;
    float speed = 10.0f;
    Ref<Animation> anim;
    // True: the object goes to the points' full positions; false: it keeps its own height.
    bool can_upward_move = false;
    // False: loop over the points; true: go back and forth.
    bool should_repeat = false;

    std::vector<ObjectRef> moving_pts;
    int current_pt = 0;
    bool is_moving = false;
    ObjectRef current_target;
    Vec3 current_target_pos{0.0f};
    bool is_reached = false;

    // Stops, speeds up for good, plays "up_anim" and moves on when it is over; only while moving.
    void play_anim();

    void on_enable() override;
    void update() override;

private:
    void collect_points(Object& container);
    void start_from_nearest();
    void next_point();
    void aim_at_current();
    Task resume_after(float seconds);

    bool enabled_once = false;
};
BC_MESSAGES(move_btmlinear_pts, BC_HANDLER(move_btmlinear_pts, play_anim))

}  // namespace bc
