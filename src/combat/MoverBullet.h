#pragma once

#include "combat/WeaponBase.h"

namespace bc {

// Flies a physics projectile straight on: it keeps its velocity along its forward direction
// at a speed that grows to SpeedMax, or, as a physics projectile, turns to face where it goes.
// It is removed after Lifetime seconds.
class MoverBullet : public WeaponBase {
    BC_BEHAVIOUR(MoverBullet, WeaponBase)

public:
    int Lifetime = 5;
    float Speed = 80.0f;
    float SpeedMax = 80.0f;
    float SpeedMult = 1.0f;

    void on_enable() override;
    void fixed_update() override;

private:
    bool enabled_once_ = false;
};
BC_MESSAGES(MoverBullet)

}  // namespace bc
