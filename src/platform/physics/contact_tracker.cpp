/*
 * Turns the contact points Bullet holds after a step into a list of newly begun pairs. Each
 * update() builds a fresh set of touching pairs, compares it with the one kept from the previous
 * call, and then replaces that. A pair with several points gives one event, which takes its place
 * and normal from the deepest of them.
 */
#include "platform/physics/contact_tracker.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_scene.h"

namespace bc {

namespace {

// Only pairs where a body takes part report anything, and a body never meets itself.
bool reports(const Collider& a, const Collider& b) {
    const RigidBody* ra = a.attached_rigidbody();
    const RigidBody* rb = b.attached_rigidbody();
    return (ra || rb) && ra != rb;
}

struct Candidate {
    std::size_t event;
    float distance;
};

}  // namespace

std::vector<ContactEvent> ContactTracker::update(btDispatcher& dispatcher) {
    std::unordered_set<Key, KeyHash> now;
    std::unordered_map<Key, Candidate, KeyHash> entering;
    std::vector<ContactEvent> began;
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        for (int p = 0; p < manifold.getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            Collider* c0 = PhysicsScene::collider_of(*manifold.getBody0(), point.m_index0);
            Collider* c1 = PhysicsScene::collider_of(*manifold.getBody1(), point.m_index1);
            if (!c0 || !c1 || !reports(*c0, *c1)) continue;
            // Ordered by address, so a pair has the same key whichever side Bullet lists first.
            const Key key = c0 < c1 ? Key{c0, c1} : Key{c1, c0};
            if (touching_.contains(key)) {
                now.insert(key);
                continue;
            }
            if (point.getDistance() > 0.0f) continue;
            now.insert(key);
            // The index is the place the event pushed below will take; unlike a pointer it stays
            // good while began grows.
            auto [it, first] = entering.try_emplace(key, Candidate{began.size(), point.getDistance()});
            if (first) {
                began.push_back({c0->ref<Collider>(), c1->ref<Collider>(), c0->is_trigger() || c1->is_trigger()});
            } else if (point.getDistance() >= it->second.distance) {
                continue;
            }
            // The deepest point so far, with the normal turned to point from b towards a.
            ContactEvent& event = began[it->second.event];
            const Vec3 normal = from_bt(point.m_normalWorldOnB);
            event.point = (from_bt(point.getPositionWorldOnA()) + from_bt(point.getPositionWorldOnB())) * 0.5f;
            // The pair may turn up again with its sides swapped; a and b stay as the first point
            // set them, so the normal is flipped to match.
            event.normal = event.a.get() == c0 ? normal : -normal;
            it->second.distance = point.getDistance();
        }
    }
    // A pair with no point left this time is missing from now and so can enter again later.
    touching_ = std::move(now);
    return began;
}

void ContactTracker::forget(const Collider& collider) {
    std::erase_if(touching_, [&](const Key& key) { return key.first == &collider || key.second == &collider; });
}

}  // namespace bc
