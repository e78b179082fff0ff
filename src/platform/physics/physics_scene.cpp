#include "platform/physics/physics_scene.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <utility>

#include "platform/engine/object.h"
#include "platform/engine/world.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace bc {

namespace {

constexpr int mask_of(int group) {
    using S = PhysicsScene;
    switch (group) {
        case S::static_group:
            return S::dynamic_group | S::body_trigger_group | S::query_group;
        case S::static_trigger_group:
            return S::dynamic_group | S::kinematic_group | S::body_trigger_group | S::query_group;
        case S::kinematic_group:
            return S::static_trigger_group | S::dynamic_group | S::body_trigger_group | S::query_group;
        case S::shapeless_group:
            return 0;
        default:
            return S::every_group | S::query_group;
    }
}

// The mask of an object of `group` whose colliders meet only `partners` (Collider::Partner
// bits, which are the groups' bits).
constexpr int mask_of(int group, std::uint32_t partners) {
    return mask_of(group) & (static_cast<int>(partners) | ~PhysicsScene::every_group);
}
constexpr bool same_bits(std::uint32_t partner, int group) { return partner == static_cast<std::uint32_t>(group); }
static_assert(same_bits(Collider::static_colliders, PhysicsScene::static_group) &&
              same_bits(Collider::static_triggers, PhysicsScene::static_trigger_group) &&
              same_bits(Collider::dynamic_bodies, PhysicsScene::dynamic_group) &&
              same_bits(Collider::kinematic_bodies, PhysicsScene::kinematic_group) &&
              same_bits(Collider::body_triggers, PhysicsScene::body_trigger_group) &&
              same_bits(Collider::every_partner, PhysicsScene::every_group));

// Up to this many objects that a moved object could pair with are looked at one by one; with
// more, the broadphase's own search is quicker.
constexpr std::size_t few_partners = 8;

// The groups that can make a pair with `group`: each side's mask has to take the other.
constexpr int partners_of(int group) {
    int partners = 0;
    for (int other = 1; other <= PhysicsScene::shapeless_group; other <<= 1) {
        if ((mask_of(group) & other) != 0 && (mask_of(other) & group) != 0) partners |= other;
    }
    return partners;
}

// partners_of for each group, by the group's bit.
constexpr std::array<int, 6> partners_by_bit = {
    partners_of(PhysicsScene::static_group),       partners_of(PhysicsScene::static_trigger_group),
    partners_of(PhysicsScene::dynamic_group),      partners_of(PhysicsScene::kinematic_group),
    partners_of(PhysicsScene::body_trigger_group), partners_of(PhysicsScene::shapeless_group)};

std::size_t bit_of(int group) { return static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(group))); }

// A body's frame is its object's position and rotation; scale goes into the shapes.
btTransform body_frame(const Object& object) {
    return to_bt(object.transform().rotation(), object.transform().position());
}

btTransform offset(const Vec3& v) { return btTransform(btQuaternion::getIdentity(), to_bt(v)); }

// What is left of a velocity after one step of `drag`.
btScalar kept_after(float drag, float dt) { return std::max(0.0f, 1.0f - drag * dt); }

}  // namespace

void PhysicsScene::DynamicsWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        if (!object->isStaticOrKinematicObject() && object->isActive()) updateSingleAabb(object);
    }
}

void PhysicsScene::DynamicsWorld::saveKinematicState(btScalar dt) {
    if (dt == 0.0f) return;
    const btVector3 still(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        if (!body.isKinematicObject() || body.getActivationState() == ISLAND_SLEEPING) continue;
        if (body.getWorldTransform() == body.getInterpolationWorldTransform()) {
            body.setLinearVelocity(still);
            body.setAngularVelocity(still);
            body.setInterpolationLinearVelocity(still);
            body.setInterpolationAngularVelocity(still);
        } else {
            body.saveKinematicState(dt);
        }
    }
}

PhysicsScene::PhysicsScene(World& world) : world_(world) {
    dynamics_.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Static colliders only move when game code moves them; their boxes are updated then.
    dynamics_.setForceUpdateAllAabbs(false);
}

PhysicsScene::~PhysicsScene() {
    for (ColliderEntry* e : colliders_) {
        if (e->object) dynamics_.removeCollisionObject(e->object.get());
    }
    for (auto& b : bodies_) {
        if (b->in_world) dynamics_.removeRigidBody(b->rigid.get());
    }
}

PhysicsScene::ColliderEntry& PhysicsScene::new_entry() {
    if (free_entries_.empty()) {
        constexpr std::size_t block = 256;
        entry_blocks_.push_back(std::make_unique<ColliderEntry[]>(block));
        for (std::size_t i = block; i > 0; --i) free_entries_.push_back(&entry_blocks_.back()[i - 1]);
    }
    ColliderEntry& e = *free_entries_.back();
    free_entries_.pop_back();
    return e;
}

void PhysicsScene::free_entry(ColliderEntry& e) {
    e = ColliderEntry();
    free_entries_.push_back(&e);
}

PhysicsScene::ColliderEntry& PhysicsScene::entry(const Collider& collider) const {
    return *colliders_[static_cast<std::size_t>(collider.slot_)];
}

PhysicsScene::BodyEntry& PhysicsScene::entry(const RigidBody& body) const {
    return *bodies_[static_cast<std::size_t>(body.slot_)];
}

RigidBody* PhysicsScene::nearest_body(const Collider& collider) const {
    for (const Object* o = &collider.object(); o; o = o->transform().parent()) {
        for (const auto& component : o->components()) {
            auto* body = dynamic_cast<RigidBody*>(component.get());
            if (body && body->slot_ >= 0) return body;
        }
    }
    return nullptr;
}

Vec3 PhysicsScene::shape_position(const Collider& collider) {
    const Transform& t = collider.object().transform();
    // Most shapes sit on their object's origin, which needs no world matrix.
    const Vec3 center = collider.shape_center();
    return center == Vec3(0.0f) ? t.position() : t.transform_point(center);
}

btTransform PhysicsScene::shape_pose(const Collider& collider) {
    return to_bt(collider.transform().rotation(), shape_position(collider));
}

Collider* PhysicsScene::collider_of(const btCollisionObject& object, int child) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (!shape->isCompound()) return static_cast<Collider*>(object.getUserPointer());
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (child < 0 || child >= compound->getNumChildShapes()) return nullptr;
    return static_cast<Collider*>(compound->getChildShape(child)->getUserPointer());
}

void PhysicsScene::add(Collider& collider) {
    collider.slot_ = static_cast<int>(colliders_.size());
    ColliderEntry& e = new_entry();
    colliders_.push_back(&e);
    e.collider = &collider;
    e.watcher.collider = &e;
    collider.transform().watch_moves(e.watcher);
    place(e);
}

void PhysicsScene::remove(Collider& collider) {
    ColliderEntry& e = entry(collider);
    unplace(e);
    contacts_.forget(collider);
    collider.transform().unwatch_moves(e.watcher);
    const auto slot = static_cast<std::size_t>(collider.slot_);
    std::swap(colliders_[slot], colliders_.back());
    colliders_[slot]->collider->slot_ = static_cast<int>(slot);
    colliders_.pop_back();
    free_entry(e);
    collider.slot_ = -1;
    collider.attached_ = nullptr;
}

void PhysicsScene::reshape(Collider& collider) {
    ColliderEntry& e = entry(collider);
    unplace(e);
    e.shape.reset();
    place(e);
}

bool PhysicsScene::ensure_shape(ColliderEntry& e) {
    Collider& c = *e.collider;
    const Vec3 scale = c.transform().lossy_scale();
    if (e.shape && scale == e.shape_scale) return true;
    e.shape = c.make_shape(scale);
    e.shape_scale = scale;
    if (!e.shape) return false;
    e.shape->bullet().setUserPointer(&c);
    return true;
}

void PhysicsScene::place(ColliderEntry& e) {
    Collider& c = *e.collider;
    RigidBody* body = nearest_body(c);
    c.attached_ = body;
    if (!ensure_shape(e)) return;
    if (body && !c.is_trigger() && !e.shape->concave()) {
        BodyEntry& b = entry(*body);
        take_out(b);
        b.members.push_back(&e);
        e.role = Role::member;
        return;
    }
    if (body && !c.is_trigger() && !body->is_kinematic()) {
        world_.log().write(std::string(c.class_name()) + " on '" + c.object().name() +
                           "' is a triangle mesh and cannot move with the dynamic body of '" + body->object().name() +
                           "'; it is left out");
        e.stamp.capture(c.object(), &body->object());
        e.role = Role::left_out;
        return;
    }
    place_standalone(e, body);
}

void PhysicsScene::place_standalone(ColliderEntry& e, RigidBody* body) {
    Collider& c = *e.collider;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(&e.shape->bullet());
    object->setUserPointer(&c);
    e.rotation = c.transform().rotation();
    object->setWorldTransform(to_bt(e.rotation, shape_position(c)));
    int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.is_trigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    int group = c.is_trigger() ? static_trigger_group : static_group;
    if (body) {
        // It follows its body's object; the body itself is never a pair with it.
        group = c.is_trigger() ? body_trigger_group : kinematic_group;
        object->setActivationState(DISABLE_DEACTIVATION);
        object->setIgnoreCollisionCheck(rigid(*body), true);
    } else {
        // Like Bullet's own static bodies: never simulated, only met.
        object->setActivationState(ISLAND_SLEEPING);
    }
    add_to_world(*object, group, c.partners());
    e.object = std::move(object);
    e.role = Role::standalone;
}

void PhysicsScene::unplace(ColliderEntry& e) {
    if (e.role == Role::standalone) {
        if (!e.collider->is_trigger()) wake_touching(*e.object);
        take_from_world(*e.object);
        e.object.reset();
    } else if (e.role == Role::member) {
        BodyEntry& b = entry(*e.collider->attached_);
        take_out(b);
        std::erase(b.members, &e);
    }
    e.role = Role::parked;
}

void PhysicsScene::sync_standalone(ColliderEntry& e, bool rechained) {
    Collider& c = *e.collider;
    const Transform& t = c.object().transform();
    // A root object's world pose is its local one, read without any matrix.
    const bool root = t.parent() == nullptr;
    // Only a new parent somewhere up the chain can bring the collider under another body.
    if ((rechained && nearest_body(c) != c.attached_) || (root ? t.local_scale() : t.lossy_scale()) != e.shape_scale) {
        unplace(e);
        place(e);
        return;
    }
    btCollisionObject& object = *e.object;
    btTransform pose = object.getWorldTransform();
    const btVector3 origin = to_bt(root && c.shape_center() == Vec3(0.0f) ? t.local_position() : shape_position(c));
    // Most moves do not turn the collider, and then its basis stays as it is.
    const Quat rotation = root ? t.local_rotation() : t.rotation();
    const bool turned = std::memcmp(&rotation, &e.rotation, sizeof(Quat)) != 0;
    // A write that left the pose as it was moves nothing and wakes nobody.
    if (!turned && origin == pose.getOrigin()) return;
    if (!c.is_trigger()) wake_touching(object);
    if (turned) {
        pose.setRotation(to_bt(rotation));
        e.rotation = rotation;
    }
    pose.setOrigin(origin);
    object.setWorldTransform(pose);
    update_box(object);
}

// A mesh left out of a dynamic body may since have been moved away from it.
void PhysicsScene::sync_left_out(ColliderEntry& e) {
    Collider& c = *e.collider;
    const PoseStamp::Change change = e.stamp.compare(c.object(), &c.attached_->object());
    if (change == PoseStamp::Change::parents && nearest_body(c) != c.attached_) {
        unplace(e);
        place(e);
    } else if (change != PoseStamp::Change::none) {
        e.stamp.capture(c.object(), &c.attached_->object());
    }
}

void PhysicsScene::add(RigidBody& body) {
    auto b = std::make_unique<BodyEntry>();
    b->body = &body;
    b->compound = std::make_unique<btCompoundShape>();
    b->rigid = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(body.mass(), nullptr, b->compound.get()));
    b->rigid->setLinearVelocity(to_bt(body.velocity_));
    b->rigid->setAngularVelocity(to_bt(body.angular_velocity_));
    b->watcher.body = b.get();
    body.transform().watch_moves(b->watcher);
    body.slot_ = static_cast<int>(bodies_.size());
    bodies_.push_back(std::move(b));
    queue(*bodies_.back());
    // Colliders already there, on the object or below it, now move with this body.
    for (Collider* c : body.object().get_all_in_children<Collider>()) {
        if (c->slot_ < 0 || nearest_body(*c) == c->attached_) continue;
        unplace(entry(*c));
        place(entry(*c));
    }
}

void PhysicsScene::remove(RigidBody& body) {
    BodyEntry& b = entry(body);
    body.velocity_ = from_bt(b.rigid->getLinearVelocity());
    body.angular_velocity_ = from_bt(b.rigid->getAngularVelocity());
    std::vector<ColliderEntry*> attached;
    for (ColliderEntry* e : colliders_) {
        if (e->collider->attached_ != &body) continue;
        unplace(*e);
        e->collider->attached_ = nullptr;
        attached.push_back(e);
    }
    take_out(b);
    if (b.queued) std::erase(queued_, &b);
    body.transform().unwatch_moves(b.watcher);
    const auto slot = static_cast<std::size_t>(body.slot_);
    std::swap(bodies_[slot], bodies_.back());
    bodies_[slot]->body->slot_ = static_cast<int>(slot);
    bodies_.pop_back();
    body.slot_ = -1;
    // Colliders going away with the body's object are about to leave on their own.
    for (ColliderEntry* e : attached) {
        if (e->collider->is_active_and_enabled()) place(*e);
    }
}

void PhysicsScene::reconfigure(RigidBody& body) {
    BodyEntry& b = entry(body);
    if (body.is_kinematic() == b.kinematic) {
        if (b.in_world) apply_settings(b);
        return;
    }
    // Which colliders can join the body depends on it being kinematic.
    std::vector<ColliderEntry*> attached;
    for (ColliderEntry* e : colliders_) {
        if (e->collider->attached_ != &body) continue;
        unplace(*e);
        attached.push_back(e);
    }
    take_out(b);
    for (ColliderEntry* e : attached) place(*e);
}

btRigidBody* PhysicsScene::rigid(const RigidBody& body) { return body.slot_ < 0 ? nullptr : entry(body).rigid.get(); }

const btRigidBody* PhysicsScene::rigid(const RigidBody& body) const {
    return body.slot_ < 0 ? nullptr : entry(body).rigid.get();
}

Vec3 PhysicsScene::center_of_mass(const RigidBody& body) {
    if (body.slot_ < 0) return Vec3(0.0f);
    BodyEntry& b = entry(body);
    if (!b.in_world) rebuild(b);
    return b.center_of_mass;
}

void PhysicsScene::move(RigidBody& body, const Vec3& position) {
    BodyEntry& b = entry(body);
    b.pending_move = position;
    queue(b);
}

Vec3 PhysicsScene::impact_velocity(const Collider& collider) const {
    const RigidBody* body = collider.attached_rigidbody();
    return body && body->slot_ >= 0 ? entry(*body).impact_velocity : Vec3(0.0f);
}

void PhysicsScene::queue(BodyEntry& b) {
    if (b.queued) return;
    b.queued = true;
    queued_.push_back(&b);
}

void PhysicsScene::take_out(BodyEntry& b) {
    queue(b);
    if (b.in_world) {
        wake_touching(*b.rigid);
        take_from_world(*b.rigid);
        b.in_world = false;
    }
    while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
}

void PhysicsScene::rebuild(BodyEntry& b) {
    const Object& object = b.body->object();
    const btTransform frame = body_frame(object);
    const btTransform to_body = frame.inverse();
    std::vector<btTransform> poses;
    Vec3 weighted(0.0f);
    float total = 0.0f;
    for (ColliderEntry* e : b.members) {
        ensure_shape(*e);
        poses.push_back(to_body * shape_pose(*e->collider));
        // Degenerate shapes still count a little, so a flat collider has a centre of mass.
        const float weight = e->shape->volume() + 1e-6f;
        weighted += weight * from_bt(poses.back().getOrigin());
        total += weight;
        e->stamp.capture(e->collider->object(), &object);
    }
    b.center_of_mass = total > 0.0f ? weighted / total : Vec3(0.0f);
    for (std::size_t i = 0; i < poses.size(); ++i) {
        poses[i].setOrigin(poses[i].getOrigin() - to_bt(b.center_of_mass));
        b.compound->addChildShape(poses[i], &b.members[i]->shape->bullet());
    }
    b.kinematic = b.body->is_kinematic();
    b.scale = object.transform().lossy_scale();
    apply_settings(b);
    const btTransform pose = frame * offset(b.center_of_mass);
    b.rigid->setWorldTransform(pose);
    b.rigid->setInterpolationWorldTransform(pose);
    std::uint32_t partners = 0;
    for (const ColliderEntry* e : b.members) partners |= e->collider->partners();
    const int group = b.members.empty() ? shapeless_group : b.kinematic ? kinematic_group : dynamic_group;
    add_to_world(*b.rigid, group, partners);
    if (b.kinematic) {
        b.rigid->setActivationState(DISABLE_DEACTIVATION);
    } else {
        b.rigid->activate(true);
    }
    b.in_world = true;
    b.stamp.capture(object);
}

void PhysicsScene::apply_settings(BodyEntry& b) {
    const RigidBody& body = *b.body;
    btRigidBody& r = *b.rigid;
    const int flags =
        r.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.kinematic) {
        r.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        r.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(body.mass(), inertia);
        r.setMassProps(body.mass(), inertia);
        r.setCollisionFlags(flags);
    }
    const bool falls = body.use_gravity() && !b.kinematic;
    r.setFlags(falls ? r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    r.setGravity(falls ? dynamics_.getGravity() : btVector3(0.0f, 0.0f, 0.0f));
    r.setAngularFactor(body.freeze_rotation() ? 0.0f : 1.0f);
    if (body.freeze_rotation()) r.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    r.setDamping(0.0f, 0.0f);
    r.updateInertiaTensor();
    if (!b.kinematic) r.activate(true);
}

void PhysicsScene::sync_body(BodyEntry& b) {
    const Object& object = b.body->object();
    const bool swept = std::exchange(b.swept, false);
    // Members that left the body's subtree go elsewhere; members moved or rescaled within it
    // change the compound.
    std::vector<ColliderEntry*> departed;
    bool reshaped = object.transform().lossy_scale() != b.scale;
    for (ColliderEntry* e : b.members) {
        const PoseStamp::Change change = e->stamp.compare(e->collider->object(), &object);
        if (change == PoseStamp::Change::none) continue;
        reshaped = true;
        if (change == PoseStamp::Change::parents && nearest_body(*e->collider) != b.body) departed.push_back(e);
    }
    for (ColliderEntry* e : departed) {
        unplace(*e);
        place(*e);
    }
    if (reshaped) take_out(b);
    if (!b.in_world) {
        rebuild(b);
    } else if (swept) {
        set_body_pose(b, false);
    } else if (b.stamp.changed(object)) {
        set_body_pose(b, true);
    }
}

void PhysicsScene::set_body_pose(BodyEntry& b, bool teleport) {
    const Object& object = b.body->object();
    const btTransform pose = body_frame(object) * offset(b.center_of_mass);
    if (teleport) wake_touching(*b.rigid);
    b.rigid->setWorldTransform(pose);
    // A kinematic body's velocity is its move since the last step: a teleport has none.
    if (teleport) b.rigid->setInterpolationWorldTransform(pose);
    if (!b.kinematic) b.rigid->activate(true);
    // Nothing meets a shapeless body, not even a query: its box is never looked at.
    if (b.rigid->getBroadphaseHandle()->m_collisionFilterGroup != shapeless_group) update_box(*b.rigid);
    b.stamp.capture(object);
}

void PhysicsScene::sync_from_transforms() {
    MoveLog& moves = world_.moves();
    if (queued_.empty() && moves.empty()) return;
    // Moves asked of bodies come first: they move what hangs below the bodies too.
    for (BodyEntry* b : queued_) {
        if (!b->pending_move) continue;
        b->body->transform().set_position(*std::exchange(b->pending_move, std::nullopt));
        b->swept = b->kinematic;
    }
    ++syncs_;
    for (const MoveLog::Move& move : moves.take()) {
        move.object->transform().visit_watches([&](const Transform::Watch& w) { note_moved(w, move.reparented); });
    }
    if (!queued_.empty()) sync_queued_bodies();
    sync_moved_colliders();
    // A collider that has just joined a body took the body out of Bullet's world: back it goes.
    if (!queued_.empty()) sync_queued_bodies();
}

void PhysicsScene::note_moved(const Transform::Watch& watch, bool reparented) {
    const auto& watcher = static_cast<const Watcher&>(watch);
    if (watcher.body) {
        queue(*watcher.body);
        return;
    }
    ColliderEntry& e = *watcher.collider;
    if (e.role == Role::member) {
        queue(entry(*e.collider->attached_));
        return;
    }
    if (e.noted != syncs_) {
        e.noted = syncs_;
        moved_.push_back(&e);
    }
    e.rechained = e.rechained || reparented;
}

// In the order of the bodies' slots, as every run of the same game makes them. A body that
// syncing takes out again is queued anew, unless its own turn is still to come or under way.
void PhysicsScene::sync_queued_bodies() {
    while (!queued_.empty()) {
        batch_.clear();
        batch_.swap(queued_);
        std::sort(batch_.begin(), batch_.end(),
                  [](const BodyEntry* a, const BodyEntry* b) { return a->body->slot_ < b->body->slot_; });
        for (BodyEntry* b : batch_) {
            sync_body(*b);
            b->queued = false;
        }
    }
}

void PhysicsScene::sync_moved_colliders() {
    if (moved_.size() > 1) {
        std::sort(moved_.begin(), moved_.end(), [](const ColliderEntry* a, const ColliderEntry* b) {
            return a->collider->slot_ < b->collider->slot_;
        });
    }
    for (ColliderEntry* e : moved_) {
        const bool rechained = std::exchange(e->rechained, false);
        if (e->role == Role::standalone) {
            sync_standalone(*e, rechained);
        } else if (e->role == Role::left_out) {
            sync_left_out(*e);
        }
    }
    moved_.clear();
}

void PhysicsScene::step(float dt) {
    for (auto& b : bodies_) {
        btRigidBody& r = *b->rigid;
        if (!b->kinematic && r.isActive()) {
            r.setLinearVelocity(r.getLinearVelocity() * kept_after(b->body->drag(), dt));
            r.setAngularVelocity(r.getAngularVelocity() * kept_after(b->body->angular_drag(), dt));
        }
        b->impact_velocity = from_bt(r.getLinearVelocity());
    }
    dynamics_.stepSimulation(dt, 1, dt);
    for (auto& b : bodies_) {
        if (b->kinematic) {
            b->impact_velocity = from_bt(b->rigid->getLinearVelocity());
        } else {
            write_back(*b);
        }
    }
}

void PhysicsScene::write_back(BodyEntry& b) {
    if (!b.in_world || !b.rigid->isActive()) return;
    const btTransform& pose = b.rigid->getWorldTransform();
    const Quat rotation = from_bt(pose.getRotation());
    Transform& t = b.body->object().transform();
    t.set_position(from_bt(pose.getOrigin()) - rotation * b.center_of_mass);
    if (!b.body->freeze_rotation()) t.set_rotation(rotation);
    b.stamp.capture(b.body->object());
}

void PhysicsScene::add_to_world(btCollisionObject& object, int group, std::uint32_t partners) {
    dynamics_.addCollisionObject(&object, group, mask_of(group, partners));
    count_group(object, group, true);
}

void PhysicsScene::add_to_world(btRigidBody& rigid, int group, std::uint32_t partners) {
    dynamics_.addRigidBody(&rigid, group, mask_of(group, partners));
    count_group(rigid, group, true);
}

void PhysicsScene::take_from_world(btCollisionObject& object) {
    count_group(object, object.getBroadphaseHandle()->m_collisionFilterGroup, false);
    dynamics_.removeCollisionObject(&object);
}

void PhysicsScene::take_from_world(btRigidBody& rigid) {
    count_group(rigid, rigid.getBroadphaseHandle()->m_collisionFilterGroup, false);
    dynamics_.removeRigidBody(&rigid);
}

// Each object keeps its place in its group's list in Bullet's spare user index, so that one
// leaving a group of thousands (a scene's scenery going) costs no search.
void PhysicsScene::count_group(btCollisionObject& object, int group, bool added) {
    std::vector<btCollisionObject*>& members = group_members_[bit_of(group)];
    if (added) {
        object.setUserIndex3(static_cast<int>(members.size()));
        members.push_back(&object);
    } else {
        const auto place = static_cast<std::size_t>(object.getUserIndex3());
        members[place] = members.back();
        members[place]->setUserIndex3(static_cast<int>(place));
        members.pop_back();
    }
    present_groups_ = members.empty() ? present_groups_ & ~group : present_groups_ | group;
}

// Bullet looks for a moved object's new pairs at once, searching its whole broadphase. With
// nothing in the world it could pair with there are none to find, and Bullet's deferred mode
// skips just that search: the object's box is still updated, and whatever enters the world
// later finds its pairs then. With only a few it could pair with, those are looked at alone.
void PhysicsScene::update_box(btCollisionObject& object) {
    const bool deferred = broadphase_.m_deferedcollide;
    const btBroadphaseProxy& proxy = *object.getBroadphaseHandle();
    const int group = proxy.m_collisionFilterGroup;
    const int partners = present_groups_ & partners_by_bit[bit_of(group)] & proxy.m_collisionFilterMask;
    std::size_t candidates = 0;
    for (int rest = partners; rest != 0; rest &= rest - 1) candidates += group_members_[bit_of(rest)].size();
    const bool few = candidates <= few_partners;
    broadphase_.m_deferedcollide = deferred || few;
    dynamics_.updateSingleAabb(&object);
    broadphase_.m_deferedcollide = deferred;
    if (few && candidates > 0 && !deferred) pair_with_members(object, partners);
}

void PhysicsScene::pair_with_members(btCollisionObject& object, int groups) {
    auto* mine = static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
    btOverlappingPairCache& pairs = *broadphase_.getOverlappingPairCache();
    for (int rest = groups; rest != 0; rest &= rest - 1) {
        for (btCollisionObject* other : group_members_[bit_of(rest)]) {
            auto* theirs = static_cast<btDbvtProxy*>(other->getBroadphaseHandle());
            // The broadphase's own test, on the boxes it keeps in its tree; the pair cache
            // applies both sides' groups and masks.
            if (other != &object && Intersect(mine->leaf->volume, theirs->leaf->volume)) {
                pairs.addOverlappingPair(mine, theirs);
            }
        }
    }
}

void PhysicsScene::wake_touching(const btCollisionObject& object) {
    for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
        const btPersistentManifold& m = *dispatcher_.getManifoldByIndexInternal(i);
        if (m.getNumContacts() == 0) continue;
        // Bullet hands manifold bodies out as const; they are this world's own objects.
        if (m.getBody0() == &object) const_cast<btCollisionObject*>(m.getBody1())->activate();
        if (m.getBody1() == &object) const_cast<btCollisionObject*>(m.getBody0())->activate();
    }
}

Bounds PhysicsScene::bounds(const Collider& collider) {
    sync_from_transforms();
    const ColliderEntry& e = entry(collider);
    btVector3 lo(0.0f, 0.0f, 0.0f);
    btVector3 hi(0.0f, 0.0f, 0.0f);
    if (e.role == Role::standalone) {
        e.shape->bullet().getAabb(e.object->getWorldTransform(), lo, hi);
    } else if (e.role == Role::member) {
        const BodyEntry& b = entry(*collider.attached_);
        for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
            if (b.compound->getChildShape(i) != &e.shape->bullet()) continue;
            e.shape->bullet().getAabb(b.rigid->getWorldTransform() * b.compound->getChildTransform(i), lo, hi);
        }
    } else {
        return Bounds{};
    }
    return Bounds::from_min_max(from_bt(lo), from_bt(hi));
}

Vec3 PhysicsScene::gravity() const { return from_bt(dynamics_.getGravity()); }

void PhysicsScene::set_gravity(const Vec3& gravity) {
    dynamics_.setGravity(to_bt(gravity));
    for (auto& b : bodies_) {
        if (b->in_world) apply_settings(*b);
    }
}

}  // namespace bc
