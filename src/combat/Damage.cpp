/*
 * Turns a projectile's contacts and fuse into damage. Both routes end in Active, which deals the
 * area damage of an explosive projectile and removes it. Some contacts also send "explode" to what
 * was hit or to the soldiers, whether or not the projectile goes off.
 */
#include "combat/Damage.h"

#include <algorithm>

#include "combat/DamageManager.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"

namespace bc {

void Damage::on_enable() {
    if (enabled_once_) return;
    enabled_once_ = true;
    // The fuse counts from the projectile's launch, whoever fired it.
    timetemp = static_cast<float>(world().time().now);
}

void Damage::update() {
    // With a launch at 12 s and TimeActive 3, the first update at 15 s or later sets it off.
    if (!HitedActive && world().time().now >= timetemp + TimeActive) Active();
}

void Damage::show_explosion() { show_effect(); }

void Damage::Active() {
    if (gone_off_) return;
    // Raised before the blast, so a call arriving while damage is dealt returns at once.
    gone_off_ = true;
    if (Explosive) explode_area();
    world().destroy(object());
}

void Damage::on_collision_enter(const Collision& collision) {
    Object* other = collision.object.get();
    if (!other) return;
    if (HitedActive && !other->compare_tag("Particle") && other->tag() != object().tag()) {
        // An explosive projectile leaves the damage to explode_area, so the object struck is not
        // hurt twice.
        if (!Explosive) apply_direct_damage(*other);
        Active();
    }
    if (other->compare_tag("Enemy")) world().send_message(*other, "explode"_msg, {}, false);
    if (other->compare_tag("blocker")) should_show_effect = true;
    if (other->compare_tag("building_blocker")) Active();
    if (DamageBase::Damage > heavy_damage) explode_soldiers();
}

void Damage::apply_direct_damage(Object& other) {
    // The qualifier is needed: inside this class plain Damage names the class itself.
    if (DamageManager* target = other.get<DamageManager>()) target->ApplyDamage(DamageBase::Damage);
}

void Damage::explode_area() {
    const Vec3 center = transform().position();
    std::vector<const Object*> damaged;
    std::vector<const RigidBody*> pushed;
    // An object or a body with several colliders in reach is hit once.
    for (Collider* collider : world().system<Physics>().overlap_sphere(center, ExplosionRadius)) {
        Object& hit = collider->object();
        DamageManager* health = hit.get<DamageManager>();
        // Damage is counted per object and the push per body, so one body carrying two objects
        // with a DamageManager each is pushed once while both are damaged.
        if (health && std::find(damaged.begin(), damaged.end(), &hit) == damaged.end()) {
            damaged.push_back(&hit);
            health->ApplyDamage(DamageBase::Damage);
        }
        RigidBody* body = collider->attached_rigidbody();
        if (body && std::find(pushed.begin(), pushed.end(), body) == pushed.end()) {
            pushed.push_back(body);
            body->add_explosion_force(ExplosionForce, center, ExplosionRadius, explosion_upwards);
        }
    }
}

// No distance is checked here; the projectile's position travels with the message.
void Damage::explode_soldiers() {
    const Vec3 point = transform().position();
    for (Object* soldier : world().find_all_with_tag("enemy_soldier")) {
        world().send_message(*soldier, "explode"_msg, point, false);
    }
}

}  // namespace bc
