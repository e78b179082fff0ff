#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/media/bounds.h"

namespace bc {

class ColliderShape;
class Physics;
class PhysicsScene;
class RigidBody;

// A shape on an object that ray casts, overlaps and bodies meet. It takes the object's world
// pose and lossy scale. Without a RigidBody on its object or an ancestor it is static: game
// code may still move it, and Physics follows. A trigger reports overlaps instead of colliding.
class Collider : public Behaviour {
    BC_BEHAVIOUR(Collider, Behaviour)

public:
    bool is_trigger() const { return is_trigger_; }
    void set_trigger(bool trigger);

    // The kinds of collider this one may touch at all; every kind by default. Ray casts and
    // overlaps still meet it. A collider that moves often and only ever meets a kind that is
    // rare in the scene (a bullet that only hurts through a static trigger, say) can say so,
    // and then its moves look only at the few colliders of that kind for new pairs.
    enum Partner : std::uint32_t {
        static_colliders = 1u << 0,
        static_triggers = 1u << 1,
        dynamic_bodies = 1u << 2,
        kinematic_bodies = 1u << 3,
        body_triggers = 1u << 4,
    };
    static constexpr std::uint32_t every_partner =
        static_colliders | static_triggers | dynamic_bodies | kinematic_bodies | body_triggers;
    std::uint32_t partners() const { return partners_; }
    void set_partners(std::uint32_t partners);

    // The body this collider moves with: the nearest enabled RigidBody on its object or an
    // ancestor. Null while the collider is not enabled.
    RigidBody* attached_rigidbody() const { return attached_; }
    // The world-space box around the shape; empty while the collider is not enabled.
    Bounds bounds() const;

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

protected:
    // Subclasses call this when a parameter of their shape changes.
    void shape_changed();

private:
    friend class Physics;
    friend class PhysicsScene;

    // Bullet's shape at the object's lossy scale; nullptr when there is nothing to meet.
    virtual std::unique_ptr<ColliderShape> make_shape(const Vec3& scale) const = 0;
    // Where the shape's centre sits in the object's own space.
    virtual Vec3 shape_center() const { return Vec3(0.0f); }
    void leave_physics();

    Physics* physics_ = nullptr;  // set while registered
    RigidBody* attached_ = nullptr;
    int slot_ = -1;
    bool is_trigger_ = false;
    std::uint32_t partners_ = every_partner;
};

BC_MESSAGES(Collider)

}  // namespace bc
