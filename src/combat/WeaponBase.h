#pragma once

#include <string>
#include <vector>

#include "platform/engine/world.h"

namespace bc {

// What the projectile movers and the launcher share: who fired, what they aim at, and which
// tags count as targets.
class WeaponBase : public Behaviour {
    BC_BEHAVIOUR(WeaponBase, Behaviour)

public:
    ObjectRef Owner;
    ObjectRef Target;
    std::vector<std::string> TargetTag{"Enemy"};
    // The projectile flies under physics and only turns to face where it goes.
    bool RigidbodyProjectile = false;
    // Degrees a second TorqueObject spins about each axis (a rocket's roll).
    Vec3 TorqueSpeedAxis{0.0f};
    ObjectRef TorqueObject;

protected:
    void spin_torque_object();
    // The nearest object with one of TargetTag within `reach` of `from` that lies ahead: the dot
    // product of the way to it and `ahead` is above `min_dot`.
    Object* nearest_target(const Vec3& from, const Vec3& ahead, float reach, float min_dot) const;
};
BC_MESSAGES(WeaponBase)

}  // namespace bc
