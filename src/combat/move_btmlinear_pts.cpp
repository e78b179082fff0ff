/*
 * Walks an object along a flattened tree of points. The first enabling fills moving_pts and
 * chooses the start; update then moves toward current_target_pos, and on arrival next_point picks
 * an index that aim_at_current turns into a new target. is_moving gates the whole cycle: arrival
 * and play_anim clear it, and a valid target or the end of the animation wait sets it again.
 */
#include "combat/move_btmlinear_pts.h"

#include <algorithm>

#include "weapon/golden_effect_controller.h"
#include "weapon/guided_golden_shot.h"

namespace bc {

namespace {

constexpr float farthest_start = 50000.0f;
constexpr float clip_fade = 0.01f;

}  // namespace

void move_btmlinear_pts::on_enable() {
    if (enabled_once) return;
    enabled_once = true;
    current_pt = 0;
    moving_pts.clear();
    if (Object* container = pts_container.get()) collect_points(*container);
    start_from_nearest();
}

void move_btmlinear_pts::collect_points(Object& container) {
    // The container goes in before its children, so it holds index 0 and the path proper begins at
    // 1.
    moving_pts.push_back(container.ref());
    for (Object* child : container.transform().children()) collect_points(*child);
}

void move_btmlinear_pts::start_from_nearest() {
    const Vec3 here = transform().position();
    float nearest = farthest_start;
    current_pt = 1;
    // The search leaves out the container and skips points that are gone. If none lies nearer than
    // farthest_start, current_pt stays 1.
    for (std::size_t i = 1; i < moving_pts.size(); ++i) {
        const Object* point = moving_pts[i].get();
        if (!point) continue;
        const float distance = glm::length(point->transform().position() - here);
        if (distance < nearest) {
            nearest = distance;
            current_pt = static_cast<int>(i);
        }
    }
    aim_at_current();
}

void move_btmlinear_pts::update() {
    // The two shot flags pause the walk without touching is_moving, so it resumes toward the same
    // target.
    if (golden_effect_controller::is_golden_bullet || guided_golden_shot::is_auto_shot || !is_moving) return;
    transform().set_position(math::move_towards(transform().position(), current_target_pos, speed * world().time().delta));
    if (transform().position() != current_target_pos) return;
    is_moving = false;
    next_point();
}

// With indices 0 to 3, looping runs 1, 2, 3, 1, while going back and forth runs 1, 2, 3, 2, 1, 0,
// 1. The container's own position is therefore visited on the way back but not in the loop.
void move_btmlinear_pts::next_point() {
    const int last = static_cast<int>(moving_pts.size()) - 1;
    if (!should_repeat) {
        current_pt += 1;
        if (current_pt > last) current_pt = 1;
    } else if (!is_reached) {
        current_pt += 1;
        if (current_pt > last) {
            is_reached = true;
            current_pt = last - 1;
        }
    } else {
        current_pt -= 1;
        if (current_pt < 0) {
            current_pt = 1;
            is_reached = false;
        }
    }
    aim_at_current();
}

// Heads for the current point. The index leaves the list only on a path of fewer than two
// points, which is reported once; the object then stays where it is rather than stepping onto
// the one point it has and reporting that again every frame.
void move_btmlinear_pts::aim_at_current() {
    const int count = static_cast<int>(moving_pts.size());
    bool too_short = false;
    if (current_pt < 0 || current_pt >= count) {
        // The inner max keeps the upper bound at 0 for an empty list; std::clamp must not be given
        // an upper bound below the lower one.
        current_pt = std::clamp(current_pt, 0, std::max(count - 1, 0));
        world().log().write("*** problem is with the lesser moving points");
        too_short = true;
    }
    const Object* point = count > 0 ? moving_pts[static_cast<std::size_t>(current_pt)].get() : nullptr;
    if (!point || too_short) {
        // Nowhere to go: the object stays where it is.
        current_target = ObjectRef();
        is_moving = false;
        return;
    }
    current_target = point->ref();
    current_target_pos = point->transform().position();
    // The object's own height goes into the target, because update detects arrival by comparing
    // the full position; a different y could otherwise keep it from ever matching.
    if (!can_upward_move) current_target_pos.y = transform().position().y;
    is_moving = true;
}

void move_btmlinear_pts::play_anim() {
    // This also turns away a second call while the clip plays, so the speed rises once per run:
    // from 10 to 13, then to 16 on a later call.
    if (!is_moving) return;
    is_moving = false;
    speed += speed_up;
    Animation* clips = anim.get();
    const AnimationState* clip = clips ? clips->state(up_clip) : nullptr;
    if (clips) clips->cross_fade(up_clip, clip_fade);
    // A missing animation or clip gives a wait of 0 s, so the object still moves on.
    start_sequence(resume_after(clip ? clip->length() : 0.0f));
}

Task move_btmlinear_pts::resume_after(float seconds) {
    co_await wait_seconds{seconds};
    is_moving = true;
}

}  // namespace bc
