/*
 * Turns one shoot() call into a complete shot: may_fire() checks rockets, ammunition and the time
 * since the last shot, spend_shot() charges for it, and then the projectiles, muzzle flash and
 * shell are made. The cost is paid before anything is spawned, so a missing projectile template
 * still uses up the shot. Meanwhile update() lets a seeker build up a lock in sighted_ and
 * sighted_for_, which launch() reads to give the movers their target. Reloading runs as a sequence
 * beside this.
 */
#include "combat/WeaponLauncher.h"

#include "combat/DamageBase.h"
#include "combat/clip_at_point.h"
#include "combat/enemy_spawner.h"
#include "platform/input/device.h"
#include "platform/media/camera.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "weapon/tracer_mover.h"

namespace bc {

void WeaponLauncher::on_enable() {
    if (enabled_once_) return;
    enabled_once_ = true;
    if (!gui_script) {
        if (Object* rules = world().find_with_tag("ingamegui")) {
            if (InGameGUI* gui = rules->get<InGameGUI>()) gui_script = gui->ref<InGameGUI>();
        }
    }
    if (is_rocket_launcher) {
        // Overwrites whatever rockets_remaining held before the first enabling, including rockets
        // added by increase_rockets().
        rockets_remaining = enemy_spawner::max_rockets;
        show_rockets();
    }
}

void WeaponLauncher::increase_rockets(int n) {
    rockets_remaining += n;
    if (is_rocket_launcher) show_rockets();
}

void WeaponLauncher::show_rockets() {
    if (InGameGUI* gui = gui_script.get()) gui->rocket_remaining = rockets_remaining;
}

bool WeaponLauncher::may_fire() const {
    if (is_rocket_launcher && rockets_remaining < 1) return false;
    if (!InfinityAmmo && Ammo < 1) return false;
    // last_shot_ starts far in the past, so the first shot does not wait for FireRate.
    return world().time().now >= last_shot_ + FireRate;
}

bool WeaponLauncher::shoot() {
    if (!may_fire()) return false;
    spend_shot();
    play_one_of_at_point(world(), SoundGun, transform().position());
    // Launch points take turns: with two, successive shots use 0, 1, 0, 1. With none, or when the
    // chosen object is gone, the shot leaves from the launcher's own position without a muzzle
    // flash.
    const Object* point = MissileOuter.empty() ? nullptr : MissileOuter[next_outer_ % MissileOuter.size()].get();
    next_outer_ += 1;
    const Vec3 from = point ? point->transform().position() : transform().position();
    const Vec3 direction = aim_direction_from(from);
    // The volley shares one aim and costs a single shot; launch() adds spread to each projectile
    // separately.
    for (int i = 0; i < NumBullet; ++i) launch(from, direction);
    if (point) show_muzzle(*point);
    eject_shell();
    return true;
}

void WeaponLauncher::spend_shot() {
    if (is_rocket_launcher) {
        rockets_remaining -= 1;
        show_rockets();
    }
    last_shot_ = world().time().now;
    if (InfinityAmmo) {
        Ammo = 1;
        return;
    }
    Ammo -= 1;
    if (Ammo < 1 && !reloading_) start_sequence(reload());
}

Task WeaponLauncher::reload() {
    reloading_ = true;
    co_await wait_seconds{ReloadTime};
    Ammo = AmmoMax;
    reloading_ = false;
}

// Toward what lies under the screen centre, or far along that line when nothing does.
Vec3 WeaponLauncher::aim_direction_from(const Vec3& launch_point) {
    Camera* view = Camera::main(world());
    if (!view) return transform().forward();
    const Device& device = world().system<Device>();
    screen_width_mid = static_cast<float>(device.screen_width) * 0.5f;
    screen_height_mid = static_cast<float>(device.screen_height) * 0.5f;
    const Ray ray = view->screen_point_to_ray(Vec2(screen_width_mid, screen_height_mid));
    const auto hit = world().system<Physics>().raycast(ray.origin, ray.direction, aim_reach,
                                                       ~(1u << tracer_mover::own_layer));
    const Vec3 aim_point = hit ? hit->point : ray.origin + ray.direction * aim_reach;
    // Measured from the launch point, not the camera, so shots from an offset barrel still head
    // for the spot under the screen centre.
    const Vec3 to_aim = aim_point - launch_point;
    return glm::length(to_aim) > 1e-4f ? glm::normalize(to_aim) : ray.direction;
}

void WeaponLauncher::launch(const Vec3& from, const Vec3& direction) {
    const std::string& projectile = Missile.empty() ? player_bullet : Missile;
    if (projectile.empty()) return;
    Random& random = world().random();
    Vec3 spread_direction = direction + Vec3(random.range(-Spread, Spread), random.range(-Spread, Spread),
                                             random.range(-Spread, Spread));
    // Spread can cancel the direction almost entirely, and a vector of near-zero length cannot be
    // normalised, so the unspread direction is used instead.
    if (glm::length(spread_direction) < 1e-4f) spread_direction = direction;
    Object* shot = world().instantiate(projectile, from, math::look_rotation(glm::normalize(spread_direction)));
    if (!shot) return;
    for (WeaponBase* mover : shot->get_all<WeaponBase>()) {
        mover->Owner = Owner ? Owner : object().ref();
        // Without a lock held for TimeToLock, the mover's Target is left untouched.
        if (Object* locked = sighted_for_ >= TimeToLock ? sighted_.get() : nullptr) mover->Target = locked->ref();
    }
    if (DamageBase* damage = shot->get<DamageBase>()) damage->Owner = Owner ? Owner : object().ref();
    if (RigidBody* body = shot->get<RigidBody>()) body->add_force(shot->transform().forward() * ForceShoot);
}

void WeaponLauncher::show_muzzle(const Object& point) {
    if (Muzzle.empty()) return;
    if (Object* flash = world().instantiate(Muzzle, point.transform().position(), point.transform().rotation())) {
        world().destroy(*flash, MuzzleLifeTime);
    }
}

void WeaponLauncher::eject_shell() {
    if (Shell.empty() || ShellOuter.empty()) return;
    const Object* port = ShellOuter[world().random().range(0, static_cast<int>(ShellOuter.size()))].get();
    if (!port) return;
    Object* shell = world().instantiate(Shell, port->transform().position(), port->transform().rotation());
    if (!shell) return;
    world().destroy(*shell, ShellLifeTime);
    if (RigidBody* body = shell->get<RigidBody>()) {
        body->add_force(port->transform().forward() * static_cast<float>(ShellOutForce));
    }
}

void WeaponLauncher::update() {
    if (Seeker) track_lock();
}

// A target stays locked once it has been in the sights for TimeToLock seconds without a break.
void WeaponLauncher::track_lock() {
    Object* in_sights = target_in_sights();
    // Losing the target or sighting another restarts the count at 0, and time is added from the
    // next frame that still finds the same object. With TimeToLock 2, a switch after 1.9 s means
    // the full 2 s again.
    if (!in_sights || in_sights != sighted_.get()) {
        sighted_ = in_sights ? in_sights->ref() : ObjectRef{};
        sighted_for_ = 0.0f;
        return;
    }
    sighted_for_ += world().time().delta;
}

Object* WeaponLauncher::target_in_sights() const {
    const Camera* view = Camera::main(world());
    if (!view) return nullptr;
    // Measured from the camera rather than the launcher, so the lock follows the player's view.
    return nearest_target(view->transform().position(), view->transform().forward(), DistanceLock, AimDirection);
}

}  // namespace bc
