#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/system.h"
#include "platform/physics/raycast_hit.h"

namespace bc {

class Collider;
class PhysicsScene;
struct ContactEvent;
class RigidBody;
class World;

// The physics of one world, over Bullet. Each fixed step it takes the poses game code gave
// static and kinematic colliders, advances the simulation by that step, moves the objects of
// dynamic bodies, then tells behaviours about overlaps and contacts that began:
// on_trigger_enter when either collider is a trigger, on_collision_enter otherwise. Both
// colliders' objects hear of it (and each one's body object, when that is another object),
// once per entry, disabled behaviours of active objects too, and only pairs where at least
// one side has a RigidBody count.
// Queries see poses as game code has just set them.
class Physics : public System {
public:
    // Layer masks: bit i selects objects on layer i (0..31).
    static constexpr std::uint32_t all_layers = 0xFFFFFFFFu;

    explicit Physics(World& world);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    Vec3 gravity() const;
    void set_gravity(const Vec3& gravity);

    // The nearest collider the ray meets within `max_distance`. `direction` need not be unit
    // length; a zero direction meets nothing. A ray that starts inside a collider does not
    // meet that collider.
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float max_distance,
                                      std::uint32_t layer_mask = all_layers, bool hit_triggers = true) const;
    // Every collider the ray meets, once each at its nearest point, nearest first.
    std::vector<RaycastHit> raycast_all(const Vec3& origin, const Vec3& direction, float max_distance,
                                        std::uint32_t layer_mask = all_layers, bool hit_triggers = true) const;
    // Every collider touching or inside the sphere, each once.
    std::vector<Collider*> overlap_sphere(const Vec3& center, float radius, std::uint32_t layer_mask = all_layers,
                                          bool hit_triggers = true) const;

    void fixed_step(World& world, float dt) override;

private:
    friend class Collider;
    friend class RigidBody;

    PhysicsScene& scene() const { return *scene_; }
    void deliver(const std::vector<ContactEvent>& events);
    void deliver_side(const ContactEvent& event, const Ref<Collider>& self, const Ref<Collider>& other,
                      const Vec3& normal);

    std::unique_ptr<PhysicsScene> scene_;
};

}  // namespace bc
