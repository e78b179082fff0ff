#pragma once

#include <algorithm>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

namespace bc {

class Physics;
class PhysicsScene;

// How add_force and add_torque apply their amount.
enum class ForceMode {
    Force,           // newtons (newton metres), acting over the next physics step; mass matters
    Impulse,         // an instant change of momentum; mass matters
    VelocityChange,  // an instant change of velocity, whatever the mass
};

// Makes its object move under physics: the colliders on the object and on its children (up
// to the next RigidBody) become one body. A dynamic body is driven by gravity, forces and
// contacts and moves its object after each step; a kinematic one follows its object as game
// code moves it and pushes dynamic bodies out of the way. Velocities are world-space metres
// (radians) per second.
class RigidBody : public Behaviour {
    BC_BEHAVIOUR(RigidBody, Behaviour)

public:
    explicit RigidBody(float mass = 1.0f);

    float mass() const { return mass_; }
    void set_mass(float mass);  // kept above a tiny positive floor
    bool use_gravity() const { return use_gravity_; }
    void set_use_gravity(bool use);
    bool is_kinematic() const { return is_kinematic_; }
    void set_kinematic(bool kinematic);
    // Stops the body from turning: contacts and torques no longer rotate it.
    bool freeze_rotation() const { return freeze_rotation_; }
    void set_freeze_rotation(bool freeze);
    // Share of the velocity lost per second: each step keeps max(0, 1 - drag * dt) of it.
    float drag() const { return drag_; }
    void set_drag(float drag) { drag_ = std::max(0.0f, drag); }
    float angular_drag() const { return angular_drag_; }
    void set_angular_drag(float drag) { angular_drag_ = std::max(0.0f, drag); }

    Vec3 velocity() const;
    // Ignored for a kinematic body, whose velocity comes from how it is moved.
    void set_velocity(const Vec3& velocity);
    Vec3 angular_velocity() const;
    void set_angular_velocity(const Vec3& velocity);
    // The body's centre of mass in world space.
    Vec3 world_center_of_mass() const;

    // These act on an enabled dynamic body only, at its centre of mass.
    void add_force(const Vec3& force, ForceMode mode = ForceMode::Force);
    void add_torque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `position`: along the line from `position` lowered by
    // `upwards_modifier` to the centre of mass, with `force` falling off linearly to 0 at
    // `radius` from `position`. Nothing happens beyond the radius; a radius of 0 applies the
    // full force at any distance.
    void add_explosion_force(float force, const Vec3& position, float radius, float upwards_modifier = 0.0f,
                             ForceMode mode = ForceMode::Force);
    // Moves the body to `position` during the next physics step. A kinematic body moved this
    // way sweeps there with the matching velocity, so it pushes what it meets; setting its
    // object's position instead teleports it.
    void move_position(const Vec3& position);

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class Physics;
    friend class PhysicsScene;

    void settings_changed();
    void leave_physics();
    // Where this body lives while it is enabled, else nullptr.
    PhysicsScene* scene() const;

    Physics* physics_ = nullptr;  // set while registered
    int slot_ = -1;
    float mass_;
    bool use_gravity_ = true;
    bool is_kinematic_ = false;
    bool freeze_rotation_ = false;
    float drag_ = 0.0f;
    float angular_drag_ = 0.05f;
    // Kept for when the body is not registered, and applied when it is.
    Vec3 velocity_{0.0f};
    Vec3 angular_velocity_{0.0f};
};

BC_MESSAGES(RigidBody)

}  // namespace bc
