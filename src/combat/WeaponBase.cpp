/*
 * Gives the movers and the launcher a shared spin step and a nearest-target search over TargetTag.
 */
#include "combat/WeaponBase.h"

namespace bc {

void WeaponBase::spin_torque_object() {
    Object* spun = TorqueObject.get();
    if (!spun) return;
    Transform& t = spun->transform();
    t.set_local_rotation(t.local_rotation() * math::euler(TorqueSpeedAxis * world().time().delta));
}

Object* WeaponBase::nearest_target(const Vec3& from, const Vec3& ahead, float reach, float min_dot) const {
    Object* best = nullptr;
    // Starts at reach and shrinks with each accepted candidate, so one comparison enforces both
    // the range limit and the nearest choice.
    float best_distance = reach;
    for (const std::string& tag : TargetTag) {
        for (Object* candidate : world().find_all_with_tag(tag)) {
            const Vec3 to = candidate->transform().position() - from;
            const float distance = glm::length(to);
            // Anything practically at the starting point is skipped, because the division below
            // needs a nonzero length.
            if (distance < 1e-4f || distance > best_distance) continue;
            if (glm::dot(to / distance, ahead) <= min_dot) continue;
            best = candidate;
            best_distance = distance;
        }
    }
    return best;
}

}  // namespace bc
