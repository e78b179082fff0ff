/*
 * Answers ray casts and sphere overlaps and runs the fixed step, all against the Bullet world
 * reached through scene_. A query first brings Bullet up to date with moved objects, then runs a
 * callback class that filters by group and layer and gathers colliders; ray hits are finally
 * turned into engine types. A fixed step syncs, simulates, asks the contact tracker which pairs
 * began to touch, and tells both sides of each pair.
 */
#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include "platform/engine/object.h"
#include "platform/engine/world.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/rigid_body.h"

namespace bc {

namespace {

bool on_layers(const Collider& collider, std::uint32_t mask) {
    return in_layer_mask(mask, collider.object().layer());
}

// Whether the broadphase should hand Bullet's narrowphase this object: those of other layers
// are left out before their shapes are met. A body's compound may mix layers, so its children
// are sorted out hit by hit.
bool may_be_on_layers(const btBroadphaseProxy& proxy, std::uint32_t mask) {
    if (mask == Physics::all_layers) return true;
    const auto& object = *static_cast<const btCollisionObject*>(proxy.m_clientObject);
    if (object.getInternalType() == btCollisionObject::CO_RIGID_BODY) return true;
    const auto* collider = static_cast<const Collider*>(object.getUserPointer());
    return !collider || on_layers(*collider, mask);
}

int groups_for(bool hit_triggers) {
    return hit_triggers ? PhysicsScene::every_group : PhysicsScene::every_group & ~PhysicsScene::trigger_groups;
}

// The child shape of a compound that was hit (for a mesh, the triangle).
int child_of(const btCollisionWorld::LocalRayResult& result) {
    return result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
}

Collider* hit_collider(const btCollisionWorld::LocalRayResult& result) {
    return PhysicsScene::collider_of(*result.m_collisionObject, child_of(result));
}

// A local normal is a direction, so only the object's rotation is applied, not its position.
// Bullet's closest-hit callback does this itself; EveryHit has to do it by hand.
btVector3 world_normal(const btCollisionWorld::LocalRayResult& result, bool normal_in_world_space) {
    return normal_in_world_space ? result.m_hitNormalLocal
                                 : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
}

// A ray as Bullet takes it: a segment, cut short at the far side of everything there is so
// that an unbounded ray keeps its precision.
struct Segment {
    Vec3 origin;
    Vec3 direction;
    float length;
    btVector3 from;
    btVector3 to;
};

std::optional<Segment> segment_for(btCollisionWorld& world, const Vec3& origin, const Vec3& direction,
                                   float max_distance) {
    const float norm = glm::length(direction);
    // Written as !(x > 0) so that NaN fails too. An infinite max_distance is accepted, while a
    // zero or infinite direction is not, nor an origin so far out that its squared length
    // overflows.
    if (!(max_distance > 0.0f) || !(norm > 0.0f) || !std::isfinite(norm) || !std::isfinite(glm::dot(origin, origin))) {
        return std::nullopt;
    }
    btVector3 lo;
    btVector3 hi;
    world.getBroadphase()->getBroadphaseAabb(lo, hi);
    // Takes the farther side of the broadphase box on each axis. With a box from -10 to 10 and an
    // origin at (20, 0, 0) the corner is (30, 10, 10), about 33.2 away, so an unbounded ray
    // becomes 34.2 long; a shorter max_distance still wins.
    const Vec3 far_corner = glm::max(glm::abs(origin - from_bt(lo)), glm::abs(origin - from_bt(hi)));
    const float length = std::min(max_distance, glm::length(far_corner) + 1.0f);
    const Vec3 unit = direction / norm;
    return Segment{origin, unit, length, to_bt(origin), to_bt(origin + unit * length)};
}

RaycastHit make_hit(const Segment& ray, btScalar fraction, const btVector3& normal, Collider& collider) {
    RaycastHit hit;
    // The fraction is of the shortened segment, not of max_distance: 0.25 on a length of 40 is a
    // distance of 10.
    hit.distance = fraction * ray.length;
    hit.point = ray.origin + ray.direction * hit.distance;
    const Vec3 n = from_bt(normal);
    hit.normal = glm::length(n) > 0.0f ? glm::normalize(n) : n;
    hit.collider = &collider;
    hit.object = &collider.object();
    hit.object_ref = collider.object().ref();
    hit.rigidbody = collider.attached_rigidbody();
    return hit;
}

// The nearest hit on a collider of the wanted layers. Objects of one collider on other layers
// never get here (the broadphase left them out), so only a body's children are looked up hit
// by hit; any other collider only once, when it is the nearest.
class NearestHit : public btCollisionWorld::ClosestRayResultCallback {
public:
    NearestHit(const Segment& ray, std::uint32_t layers, int groups)
        : ClosestRayResultCallback(ray.from, ray.to), layers_(layers) {
        // Bullet filters both ways: the object's group must be in this mask, and query_group must
        // be in the object's own mask, so both fields have to be set.
        m_collisionFilterGroup = PhysicsScene::query_group;
        m_collisionFilterMask = groups;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ClosestRayResultCallback::needsCollision(proxy) && may_be_on_layers(*proxy, layers_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normal_in_world_space) override {
        if (result.m_collisionObject->getCollisionShape()->isCompound()) {
            const Collider* c = hit_collider(result);
            // Returning the fraction unchanged keeps the ray's reach: an unwanted child at 0.3
            // must not hide a wanted collider at 0.6.
            if (!c || !on_layers(*c, layers_)) return m_closestHitFraction;
        }
        // The base class shortens the ray to each hit it takes, so later calls are nearer ones and
        // child_ ends up belonging to the same hit as m_collisionObject.
        child_ = child_of(result);
        return ClosestRayResultCallback::addSingleResult(result, normal_in_world_space);
    }

    Collider* collider() const {
        return m_collisionObject ? PhysicsScene::collider_of(*m_collisionObject, child_) : nullptr;
    }

private:
    std::uint32_t layers_;
    int child_ = -1;
};

// The nearest hit on each collider of the wanted layers.
class EveryHit : public btCollisionWorld::RayResultCallback {
public:
    struct Found {
        Collider* collider;
        btScalar fraction;
        btVector3 normal;
    };

    EveryHit(std::uint32_t layers, int groups) : layers_(layers) {
        m_collisionFilterGroup = PhysicsScene::query_group;
        m_collisionFilterMask = groups;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return RayResultCallback::needsCollision(proxy) && may_be_on_layers(*proxy, layers_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normal_in_world_space) override {
        Collider* c = hit_collider(result);
        if (!c || !on_layers(*c, layers_)) return m_closestHitFraction;
        m_collisionObject = result.m_collisionObject;
        // One collider can be reported several times, as when a ray crosses many triangles of a
        // mesh; only its nearest hit is kept.
        auto it = std::find_if(found.begin(), found.end(), [&](const Found& f) { return f.collider == c; });
        if (it == found.end()) {
            found.push_back({c, result.m_hitFraction, world_normal(result, normal_in_world_space)});
        } else if (result.m_hitFraction < it->fraction) {
            *it = {c, result.m_hitFraction, world_normal(result, normal_in_world_space)};
        }
        // The fraction is not lowered here and stays at 1, so Bullet goes on to report what lies
        // behind a hit.
        return m_closestHitFraction;
    }

    std::vector<Found> found;

private:
    std::uint32_t layers_;
};

// Colliders of the wanted layers that touch the probe.
class Overlaps : public btCollisionWorld::ContactResultCallback {
public:
    Overlaps(const btCollisionObject& probe, std::uint32_t layers, int groups) : probe_(probe), layers_(layers) {
        m_collisionFilterGroup = PhysicsScene::query_group;
        m_collisionFilterMask = groups;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ContactResultCallback::needsCollision(proxy) && may_be_on_layers(*proxy, layers_);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                             const btCollisionObjectWrapper* wrap1, int, int index1) override {
        // Bullet can also report points of shapes that are near but still apart; a gap of exactly
        // 0 counts as touching.
        if (point.getDistance() > 0.0f) return 0.0f;
        // The probe can be on either side of the pair, and the child index must come from the same
        // side as the other object.
        const bool probe_first = wrap0->getCollisionObject() == &probe_;
        const btCollisionObjectWrapper& other = probe_first ? *wrap1 : *wrap0;
        Collider* c = PhysicsScene::collider_of(*other.getCollisionObject(), probe_first ? index1 : index0);
        if (c && on_layers(*c, layers_) && std::find(found.begin(), found.end(), c) == found.end()) {
            found.push_back(c);
        }
        return 0.0f;
    }

    std::vector<Collider*> found;

private:
    const btCollisionObject& probe_;
    std::uint32_t layers_;
};

// Where a pair's event goes on one side: the collider's object, and its body's object when
// that is another one.
std::vector<ObjectRef> receivers_of(const Collider& collider) {
    std::vector<ObjectRef> out{collider.object().ref()};
    const RigidBody* body = collider.attached_rigidbody();
    // A body on the collider's own object is not added, or its behaviours would hear each event
    // twice.
    if (body && &body->object() != &collider.object()) out.push_back(body->object().ref());
    return out;
}

}  // namespace

Physics::Physics(World& world) : scene_(std::make_unique<PhysicsScene>(world)) {}

Physics::~Physics() = default;

Vec3 Physics::gravity() const { return scene_->gravity(); }

void Physics::set_gravity(const Vec3& gravity) { scene_->set_gravity(gravity); }

std::optional<RaycastHit> Physics::raycast(const Vec3& origin, const Vec3& direction, float max_distance,
                                           std::uint32_t layer_mask, bool hit_triggers) const {
    // Catching Bullet up with moved objects is not a change anyone can see.
    scene_->sync_from_transforms();
    // This reads the broadphase box, so Bullet must be caught up with moved objects first, or the
    // ray could be cut short of one of them.
    const auto ray = segment_for(scene_->bullet(), origin, direction, max_distance);
    if (!ray) return std::nullopt;
    NearestHit callback(*ray, layer_mask, groups_for(hit_triggers));
    scene_->bullet().rayTest(ray->from, ray->to, callback);
    Collider* collider = callback.collider();
    if (!collider) return std::nullopt;
    return make_hit(*ray, callback.m_closestHitFraction, callback.m_hitNormalWorld, *collider);
}

std::vector<RaycastHit> Physics::raycast_all(const Vec3& origin, const Vec3& direction, float max_distance,
                                             std::uint32_t layer_mask, bool hit_triggers) const {
    scene_->sync_from_transforms();
    const auto ray = segment_for(scene_->bullet(), origin, direction, max_distance);
    if (!ray) return {};
    EveryHit callback(layer_mask, groups_for(hit_triggers));
    scene_->bullet().rayTest(ray->from, ray->to, callback);
    // Bullet visits objects in the order of its broadphase, not by distance, so nearest first has
    // to be made here. Hits at equal fractions come in no fixed order.
    std::sort(callback.found.begin(), callback.found.end(),
              [](const EveryHit::Found& a, const EveryHit::Found& b) { return a.fraction < b.fraction; });
    std::vector<RaycastHit> hits;
    hits.reserve(callback.found.size());
    for (const EveryHit::Found& f : callback.found) hits.push_back(make_hit(*ray, f.fraction, f.normal, *f.collider));
    return hits;
}

std::vector<Collider*> Physics::overlap_sphere(const Vec3& center, float radius, std::uint32_t layer_mask,
                                               bool hit_triggers) const {
    // Radius 0 is allowed and tests a single point; a negative, NaN or infinite one finds nothing.
    if (!(radius >= 0.0f) || !std::isfinite(radius)) return {};
    scene_->sync_from_transforms();
    // The sphere and the probe can live on the stack because the probe is not added to the world;
    // Bullet uses them only during contactTest().
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(to_bt(math::identity(), center));
    Overlaps callback(probe, layer_mask, groups_for(hit_triggers));
    scene_->bullet().contactTest(&probe, callback);
    return callback.found;
}

// The order matters: moved objects must reach Bullet before it simulates, and the manifolds are
// read after that. update() returns the whole list before the first handler runs, so handlers that
// change the scene cannot disturb the walk over the manifolds.
void Physics::fixed_step(World&, float dt) {
    scene_->sync_from_transforms();
    scene_->step(dt);
    deliver(scene_->contacts().update(*scene_->bullet().getDispatcher()));
}

void Physics::deliver(const std::vector<ContactEvent>& events) {
    for (const ContactEvent& event : events) {
        // The event's normal points from b towards a, so a gets it as it is and b gets it
        // reversed. For a ball a landing on a floor b, the ball sees (0, 1, 0) and the floor (0,
        // -1, 0).
        deliver_side(event, event.a, event.b, event.normal);
        deliver_side(event, event.b, event.a, -event.normal);
    }
}

// Handlers may remove or deactivate anything, so every handle is checked again before each call.
void Physics::deliver_side(const ContactEvent& event, const Ref<Collider>& self, const Ref<Collider>& other,
                           const Vec3& normal) {
    const Collider* me = self.get();
    // Handlers on the first side may already have destroyed one of the two colliders; the second
    // side then hears nothing of the event.
    if (!me || !other) return;
    for (const ObjectRef& target : receivers_of(*me)) {
        Object* object = target.get();
        if (!object) continue;
        std::vector<Ref<Behaviour>> behaviours;
        // The handles are copied first because a handler may add or remove components, which would
        // upset a loop over the live list. A behaviour added meanwhile does not hear this event.
        for (const auto& component : object->components()) behaviours.push_back(component->ref<Behaviour>());
        for (const Ref<Behaviour>& handle : behaviours) {
            Collider* mine = self.get();
            Collider* theirs = other.get();
            // This returns instead of continuing: once either collider is gone there is nothing
            // left to report, so the remaining behaviours and the body's object are skipped too.
            if (!mine || !theirs) return;
            // As with messages, a disabled behaviour hears of it; only an inactive object does not.
            Behaviour* behaviour = handle.get();
            if (!behaviour || !behaviour->object().active_in_hierarchy()) continue;
            if (event.trigger) {
                behaviour->on_trigger_enter(*theirs);
                continue;
            }
            Collision collision;
            collision.collider = theirs;
            collision.object = theirs->object().ref();
            collision.rigidbody = theirs->attached_rigidbody();
            collision.point = event.point;
            collision.normal = normal;
            // A side moving at (3, 0, 0) into something at rest gets (-3, 0, 0), and the other
            // side gets (3, 0, 0).
            collision.relative_velocity = scene_->impact_velocity(*theirs) - scene_->impact_velocity(*mine);
            behaviour->on_collision_enter(collision);
        }
    }
}

}  // namespace bc
