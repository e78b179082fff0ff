#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/engine/math.h"
#include "platform/engine/transform.h"
#include "platform/media/bounds.h"
#include "platform/physics/collider_shape.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/pose_stamp.h"

namespace bc {

class Collider;
class RigidBody;
class World;

// Bullet's copy of the colliders and bodies of one world, kept in step with their objects.
// A collider with no body, or a trigger, or a mesh on a kinematic body is a collision object
// of its own; the other colliders of a body are children of that body's compound shape.
class PhysicsScene {
public:
    // Broadphase groups. Filtering by group gives the usual rules: static colliders meet
    // only dynamic bodies and triggers of bodies, kinematic bodies do not meet static ones
    // or each other, and every group answers queries.
    enum Group : int {
        static_group = 1 << 0,
        static_trigger_group = 1 << 1,
        dynamic_group = 1 << 2,
        kinematic_group = 1 << 3,
        body_trigger_group = 1 << 4,
        // A body with no shape of its own, which nothing can touch.
        shapeless_group = 1 << 5,
        query_group = 1 << 6,
    };
    static constexpr int every_group =
        static_group | static_trigger_group | dynamic_group | kinematic_group | body_trigger_group;
    static constexpr int trigger_groups = static_trigger_group | body_trigger_group;

    explicit PhysicsScene(World& world);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    btDiscreteDynamicsWorld& bullet() { return dynamics_; }
    ContactTracker& contacts() { return contacts_; }

    void add(Collider& collider);
    void remove(Collider& collider);
    // Rebuilds the collider's shape after its parameters or trigger flag changed.
    void reshape(Collider& collider);
    void add(RigidBody& body);
    void remove(RigidBody& body);
    // Applies the body's mass, gravity, kinematic and rotation settings.
    void reconfigure(RigidBody& body);

    btRigidBody* rigid(const RigidBody& body);
    const btRigidBody* rigid(const RigidBody& body) const;
    // The centre of mass in the body object's frame (its position and rotation, not its scale).
    Vec3 center_of_mass(const RigidBody& body);
    void move(RigidBody& body, const Vec3& position);
    // The linear velocity a collider's body had as the last step began (zero without a body).
    Vec3 impact_velocity(const Collider& collider) const;
    Bounds bounds(const Collider& collider);

    Vec3 gravity() const;
    void set_gravity(const Vec3& gravity);

    // Brings Bullet's poses up to date with what game code did to the objects: only the
    // colliders and bodies at or below an object that moved since the last time are looked at.
    void sync_from_transforms();
    // Applies drag, advances the simulation by exactly `dt`, and moves the dynamic bodies' objects.
    void step(float dt);

    // The collider behind a Bullet object; `child` is the child shape index for compound bodies.
    static Collider* collider_of(const btCollisionObject& object, int child);

private:
    // Bullet's world, but one that brings boxes up to date only for the dynamic bodies that
    // Bullet itself moves. Every other object moves only when the sync moves it, and the sync
    // updates its box then; Bullet's own pass would redo each kinematic object's box every
    // step, and an idle one would be taken out of the broadphase's settled tree and put back.
    class DynamicsWorld : public btDiscreteDynamicsWorld {
    public:
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
        void updateAabbs() override;
        // Gives each kinematic body the velocity of its move since the last step, looking
        // only at the bodies (Bullet's own walks every object) and leaving one that has not
        // moved at rest, without working its turn out of two equal poses.
        void saveKinematicState(btScalar dt) override;
    };

    // standalone: a collision object of its own; member: a child of its body's compound;
    // left_out: a mesh under a dynamic body, which cannot move with it; parked: no shape.
    enum class Role { parked, standalone, member, left_out };

    struct ColliderEntry;
    struct BodyEntry;

    // What a collider or a body hangs on its object's transform: one of the two is set.
    struct Watcher : Transform::Watch {
        ColliderEntry* collider = nullptr;
        BodyEntry* body = nullptr;
    };

    struct ColliderEntry {
        Collider* collider = nullptr;
        std::unique_ptr<ColliderShape> shape;
        Vec3 shape_scale{0.0f};
        Role role = Role::parked;
        std::unique_ptr<btCollisionObject> object;  // when standalone
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};     // when standalone: what its basis was made of
        PoseStamp stamp;  // when a member or left out: the pose up to the body's object
        Watcher watcher;
        std::uint64_t noted = 0;  // the last sync that found it below a moved object
        bool rechained = false;   // that sync found it below an object given another parent
    };

    struct BodyEntry {
        RigidBody* body;
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btRigidBody> rigid;
        std::vector<ColliderEntry*> members;
        Vec3 center_of_mass{0.0f};
        Vec3 scale{1.0f};
        bool kinematic = false;  // as built
        bool in_world = false;   // false: the compound is empty and needs a rebuild
        bool queued = false;     // in queued_: the next sync looks at it
        bool swept = false;      // its last move was a kinematic move_position
        PoseStamp stamp;
        Watcher watcher;
        std::optional<Vec3> pending_move;
        Vec3 impact_velocity{0.0f};
    };

    ColliderEntry& new_entry();
    void free_entry(ColliderEntry& e);
    ColliderEntry& entry(const Collider& collider) const;
    BodyEntry& entry(const RigidBody& body) const;
    RigidBody* nearest_body(const Collider& collider) const;

    void place(ColliderEntry& e);
    void unplace(ColliderEntry& e);
    void place_standalone(ColliderEntry& e, RigidBody* body);
    bool ensure_shape(ColliderEntry& e);

    // Finds the colliders and bodies on a watched object that moved (or is below one that did).
    void note_moved(const Transform::Watch& watch, bool reparented);
    void sync_queued_bodies();
    void sync_moved_colliders();
    void sync_standalone(ColliderEntry& e, bool rechained);
    void sync_left_out(ColliderEntry& e);

    // Has the next sync look at the body; taking it out of Bullet's world does this too.
    void queue(BodyEntry& b);
    void take_out(BodyEntry& b);
    void rebuild(BodyEntry& b);
    void apply_settings(BodyEntry& b);
    void sync_body(BodyEntry& b);
    void set_body_pose(BodyEntry& b, bool teleport);
    void write_back(BodyEntry& b);

    // Adds to or takes from Bullet's world, keeping count of the groups there.
    void add_to_world(btCollisionObject& object, int group, std::uint32_t partners);
    void add_to_world(btRigidBody& rigid, int group, std::uint32_t partners);
    void take_from_world(btCollisionObject& object);
    void take_from_world(btRigidBody& rigid);
    void count_group(btCollisionObject& object, int group, bool added);
    // Adds the pairs a moved object makes with the few objects of the groups it can meet,
    // instead of searching the whole broadphase.
    void pair_with_members(btCollisionObject& object, int groups);
    // Brings the object's box in Bullet's broadphase up to date after a move.
    void update_box(btCollisionObject& object);

    // Wakes the bodies in contact with `object`, which is about to move or go.
    void wake_touching(const btCollisionObject& object);
    // Where a collider's shape sits in the world: its object's rotation, at the shape's centre.
    static btTransform shape_pose(const Collider& collider);
    static Vec3 shape_position(const Collider& collider);

    World& world_;
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    DynamicsWorld dynamics_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    // The colliders' entries live in blocks of their own, away from Bullet's objects, so that
    // a query walks Bullet's objects about as closely packed as in a world of Bullet's own.
    std::vector<std::unique_ptr<ColliderEntry[]>> entry_blocks_;
    std::vector<ColliderEntry*> free_entries_;
    std::vector<ColliderEntry*> colliders_;  // by the colliders' slots
    std::vector<std::unique_ptr<BodyEntry>> bodies_;
    std::vector<BodyEntry*> queued_;  // to rebuild, or with a move asked, or below a moved object
    std::vector<BodyEntry*> batch_;
    std::vector<ColliderEntry*> moved_;  // standalone and left-out colliders found by the sync
    std::uint64_t syncs_ = 0;
    std::array<std::vector<btCollisionObject*>, 6> group_members_;  // objects in Bullet's world, by group bit
    int present_groups_ = 0;  // the groups with at least one object there
    ContactTracker contacts_;
};

}  // namespace bc
