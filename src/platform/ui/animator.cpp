/*
 * Slides a widget at constant speed toward the offset of the first pose whose flag is set. awake
 * records the widget's starting position, and update adds the current offset to it, so while a
 * pose is chosen any position set elsewhere is overwritten.
 */
#include "platform/ui/animator.h"

#include "platform/engine/world.h"
#include "platform/ui/widget.h"

namespace bc {

void Animator::set_bool(std::string_view flag, bool value) {
    auto found = flags_.find(flag);
    if (found == flags_.end()) {
        flags_.emplace(std::string(flag), value);
    } else {
        found->second = value;
    }
}

bool Animator::get_bool(std::string_view flag) const {
    auto found = flags_.find(flag);
    return found != flags_.end() && found->second;
}

void Animator::awake() {
    widget_ = object().get<Widget>();
    if (widget_) place_ = widget_->rect.position();
}

void Animator::update() {
    const Pose* pose = chosen_pose();
    if (!pose || !widget_) return;
    const Vec2 to_go = pose->offset - offset_;
    const float distance = glm::length(to_go);
    const float step = speed * world().time().unscaled_delta;
    // At speed 900 and a delta of 0.02 the step is 18, so 90 units to go are covered by a fifth.
    // Within one step it lands exactly on the pose, which also avoids dividing by a zero distance.
    offset_ = distance <= step ? pose->offset : offset_ + to_go * (step / distance);
    widget_->rect.x = place_.x + offset_.x;
    widget_->rect.y = place_.y + offset_.y;
}

const Animator::Pose* Animator::chosen_pose() const {
    for (const Pose& pose : poses) {
        if (get_bool(pose.flag)) return &pose;
    }
    return nullptr;
}

}  // namespace bc
