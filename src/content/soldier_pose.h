#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/media/animation.h"

namespace bc {

class Renderer;

// Poses a soldier body from the clips its Animation plays: each playing clip gives a pose
// from its key poses at its time, and the poses blend by the clips' weights. With no clip
// playing the body holds its last pose, so a body stays down once its death clip has ended.
// It also shows the muzzle flash for the first moments of each play of the firing clip.
class soldier_pose : public Behaviour {
    BC_BEHAVIOUR(soldier_pose, Behaviour)

public:
    // The posed parts, in the order of Joint.
    enum Joint { body, head, left_arm, right_arm, left_leg, right_leg, rifle, joint_count };

    // The rotation of every joint, and how far the body's pivot and the rifle stand from their
    // rest places (the rifle's in the body's space).
    struct Pose {
        Vec3 body_offset{0.0f};
        Vec3 rifle_offset{0.0f};
        std::array<Quat, joint_count> rotations{};
        bool operator==(const Pose&) const = default;
    };

    Ref<Animation> animation;
    ObjectRef muzzle_flash;

    // Poses `part` as `joint`; its local position now is its rest place.
    void set_joint(Joint joint, Object& part);
    Object* joint(Joint joint) const { return joints_[joint].get(); }

    // The pose a clip gives at a share of its length (0 to 1); false for a clip it does not know.
    static bool clip_pose(std::string_view clip, float normalized_time, Pose& pose);
    // The pose the blended clips give now; false when no clip of the soldier plays.
    bool current_pose(Pose& pose) const;

    // Sets the parts to the pose at once; the pose they already have is left alone.
    void apply_pose(const Pose& pose);

    void late_update() override;

private:
    void show_flash();

    std::array<ObjectRef, joint_count> joints_;
    std::array<Vec3, joint_count> rest_positions_{};
    // The pose last given to the parts, whose transforms nothing else sets: a held pose (the
    // aim between shots, a body lying still) costs no writes, nor moves of every part below.
    std::optional<Pose> applied_;
    Ref<Renderer> flash_art_;
};
BC_MESSAGES(soldier_pose)

}  // namespace bc
