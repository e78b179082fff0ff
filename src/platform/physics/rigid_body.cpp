/*
 * Keeps a body's settings and passes them on to the physics scene while the body is enabled.
 * on_enable() registers it, and from then on velocities are read from Bullet rather than from the
 * fields here. Setters store their value first and then update the scene if there is one. Forces
 * and torques are not stored: without a registered dynamic body they are dropped.
 */
#include "platform/physics/rigid_body.h"

#include <btBulletDynamicsCommon.h>

#include "platform/engine/object.h"
#include "platform/engine/world.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_scene.h"

namespace bc {

namespace {

// Bullet takes a mass of zero to mean a body that cannot move, so a dynamic body must stay above
// it.
constexpr float min_mass = 1e-7f;

// Gives nullptr for a body that is disabled or kinematic, so callers need only this one check.
btRigidBody* dynamic_of(PhysicsScene* scene, const RigidBody& body) {
    return scene && !body.is_kinematic() ? scene->rigid(body) : nullptr;
}

}  // namespace

RigidBody::RigidBody(float mass) : mass_(std::max(mass, min_mass)) {}

void RigidBody::on_enable() {
    physics_ = &world().system<Physics>();
    physics_->scene().add(*this);
}

void RigidBody::on_disable() { leave_physics(); }

void RigidBody::on_destroy() { leave_physics(); }

// May run twice, once for disabling and once for destruction; the cleared pointer makes the second
// call do nothing.
void RigidBody::leave_physics() {
    if (!physics_) return;
    physics_->scene().remove(*this);
    physics_ = nullptr;
}

PhysicsScene* RigidBody::scene() const { return physics_ ? &physics_->scene() : nullptr; }

void RigidBody::settings_changed() {
    if (PhysicsScene* s = scene()) s->reconfigure(*this);
}

void RigidBody::set_mass(float mass) {
    mass_ = std::max(mass, min_mass);
    settings_changed();
}

void RigidBody::set_use_gravity(bool use) {
    use_gravity_ = use;
    settings_changed();
}

void RigidBody::set_kinematic(bool kinematic) {
    is_kinematic_ = kinematic;
    settings_changed();
}

void RigidBody::set_freeze_rotation(bool freeze) {
    freeze_rotation_ = freeze;
    // The stored spin is cleared too, so that it cannot be applied to a body that may no longer
    // turn.
    if (freeze) angular_velocity_ = Vec3(0.0f);
    settings_changed();
}

Vec3 RigidBody::velocity() const {
    const PhysicsScene* s = scene();
    return s ? from_bt(s->rigid(*this)->getLinearVelocity()) : velocity_;
}

void RigidBody::set_velocity(const Vec3& velocity) {
    if (is_kinematic_) return;
    velocity_ = velocity;
    if (btRigidBody* r = dynamic_of(scene(), *this)) {
        r->setLinearVelocity(to_bt(velocity));
        // Bullet puts resting bodies to sleep, and setting a velocity does not wake them; without
        // this a sleeping body would stay where it is.
        r->activate(true);
    }
}

Vec3 RigidBody::angular_velocity() const {
    const PhysicsScene* s = scene();
    return s ? from_bt(s->rigid(*this)->getAngularVelocity()) : angular_velocity_;
}

void RigidBody::set_angular_velocity(const Vec3& velocity) {
    if (is_kinematic_ || freeze_rotation_) return;
    angular_velocity_ = velocity;
    if (btRigidBody* r = dynamic_of(scene(), *this)) {
        r->setAngularVelocity(to_bt(velocity));
        r->activate(true);
    }
}

Vec3 RigidBody::world_center_of_mass() const {
    const Vec3 offset = physics_ ? physics_->scene().center_of_mass(*this) : Vec3(0.0f);
    // The offset leaves out scale, so only rotation and position apply. An offset of (0, 1, 0) on
    // an object at (5, 0, 0) turned 90 degrees about z gives (4, 0, 0).
    return transform().position() + transform().rotation() * offset;
}

void RigidBody::add_force(const Vec3& force, ForceMode mode) {
    btRigidBody* r = dynamic_of(scene(), *this);
    if (!r) return;
    switch (mode) {
        case ForceMode::Force:
            r->applyCentralForce(to_bt(force));
            break;
        case ForceMode::Impulse:
            r->applyCentralImpulse(to_bt(force));
            break;
        case ForceMode::VelocityChange:
            // Written straight to the velocity so that mass plays no part. The factor has to be
            // applied by hand here, while Bullet's own force and impulse calls include it.
            r->setLinearVelocity(r->getLinearVelocity() + to_bt(force) * r->getLinearFactor());
            break;
    }
    r->activate(true);
}

void RigidBody::add_torque(const Vec3& torque, ForceMode mode) {
    btRigidBody* r = dynamic_of(scene(), *this);
    if (!r) return;
    switch (mode) {
        case ForceMode::Force:
            r->applyTorque(to_bt(torque));
            break;
        case ForceMode::Impulse:
            r->applyTorqueImpulse(to_bt(torque));
            break;
        case ForceMode::VelocityChange:
            r->setAngularVelocity(r->getAngularVelocity() + to_bt(torque) * r->getAngularFactor());
            break;
    }
    r->activate(true);
}

void RigidBody::add_explosion_force(float force, const Vec3& position, float radius, float upwards_modifier,
                                    ForceMode mode) {
    if (!dynamic_of(scene(), *this)) return;
    const Vec3 center = world_center_of_mass();
    float falloff = 1.0f;
    if (radius > 0.0f) {
        const float distance = glm::length(center - position);
        if (distance > radius) return;
        falloff = 1.0f - distance / radius;
    }
    // The lowered point sets only the direction; the falloff above uses the real distance. With
    // force 100, radius 10, the blast at the origin, the centre at (3, 0, 0) and a modifier of 4,
    // the falloff is 0.7, the direction (0.6, 0.8, 0) and the push (42, 56, 0).
    const Vec3 away = center - (position - math::up * upwards_modifier);
    const float length = glm::length(away);
    // A body right at the blast is thrown straight up.
    const Vec3 direction = length > 1e-6f ? away / length : math::up;
    add_force(direction * (force * falloff), mode);
}

void RigidBody::move_position(const Vec3& position) {
    if (PhysicsScene* s = scene()) {
        s->move(*this, position);
    } else {
        // With no scene there is no step to wait for, so the object moves at once.
        transform().set_position(position);
    }
}

}  // namespace bc
