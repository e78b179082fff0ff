#pragma once

#include "combat/WeaponBase.h"

namespace bc {

// A homing missile: it flies along its forward direction with a little jitter, speeding up to
// SpeedMax, and turns toward its target. A seeker picks the nearest target in front of it
// within DistanceLock and holds that lock for DurationLock seconds before it looks again.
class MoverMissile : public WeaponBase {
    BC_BEHAVIOUR(MoverMissile, WeaponBase)

public:
    float Damping = 3.0f;
    float Speed = 80.0f;
    float SpeedMax = 80.0f;
    float SpeedMult = 1.0f;
    // Largest random velocity added each physics step, per axis.
    Vec3 Noise{0.0f};
    // How far in front a target must be: the least dot product of the way to it and forward.
    float TargetLockDirection = 0.5f;
    int DistanceLock = 70;
    int DurationLock = 40;
    bool Seeker = false;
    float LifeTime = 5.0f;
    bool locked = false;
    // Seconds the current lock has been held.
    float timeCount = 0.0f;

    void on_enable() override;
    void fixed_update() override;
    void update() override;

private:
    void seek();

    bool enabled_once_ = false;
};
BC_MESSAGES(MoverMissile)

}  // namespace bc
