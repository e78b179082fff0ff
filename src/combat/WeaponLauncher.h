#pragma once

#include <memory>
#include <string>
#include <vector>

#include "combat/WeaponBase.h"
#include "core/InGameGUI.h"
#include "platform/media/audio_clip.h"

namespace bc {

// Fires projectiles from its launch points along the line through the screen centre: at most
// one shot every FireRate seconds, from a magazine of Ammo refilled ReloadTime after it runs
// dry. A rocket launcher also spends a rocket a shot, from the run's rocket count it takes when
// first enabled, and fires none while it has none. A seeker launcher hands the missile the target it has
// held in its sights for TimeToLock seconds.
class WeaponLauncher : public WeaponBase {
    BC_BEHAVIOUR(WeaponLauncher, WeaponBase)

public:
    // How far the aiming ray reaches.
    static constexpr float aim_reach = 1500.0f;

    std::vector<ObjectRef> MissileOuter;
    std::string Missile;
    float FireRate = 0.5f;
    // Largest deviation of a shot's direction, per axis, as a share of its unit direction.
    float Spread = 0.0f;
    float ForceShoot = 8000.0f;
    int NumBullet = 1;
    int Ammo = 10;
    int AmmoMax = 10;
    bool InfinityAmmo = false;
    float ReloadTime = 1.0f;
    float DistanceLock = 200.0f;
    float TimeToLock = 2.0f;
    // How far in front a target must be to be locked: the least dot product with the aim.
    float AimDirection = 0.8f;
    bool Seeker = false;
    std::string Shell;
    float ShellLifeTime = 4.0f;
    std::vector<ObjectRef> ShellOuter;
    int ShellOutForce = 300;
    std::string Muzzle;
    float MuzzleLifeTime = 2.0f;
    std::vector<std::shared_ptr<const AudioClip>> SoundGun;
    bool is_rocket_launcher = false;
    int rockets_remaining = 0;
    Ref<InGameGUI> gui_script;
    // A plain bullet template fired instead of Missile when Missile is empty.
    std::string player_bullet;
    float screen_width_mid = 0.0f;
    float screen_height_mid = 0.0f;

    // Fires one shot if the launcher may; returns whether it did.
    bool shoot();
    void increase_rockets(int n);

    void on_enable() override;
    void update() override;

private:
    bool may_fire() const;
    void spend_shot();
    Vec3 aim_direction_from(const Vec3& launch_point);
    void launch(const Vec3& from, const Vec3& direction);
    void show_muzzle(const Object& point);
    void eject_shell();
    void track_lock();
    Object* target_in_sights() const;
    Task reload();
    void show_rockets();

    bool enabled_once_ = false;
    bool reloading_ = false;
    double last_shot_ = -1e9;
    std::size_t next_outer_ = 0;
    ObjectRef sighted_;
    float sighted_for_ = 0.0f;
};
BC_MESSAGES(WeaponLauncher, BC_HANDLER(WeaponLauncher, increase_rockets))

}  // namespace bc
