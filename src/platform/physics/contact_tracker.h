#pragma once

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

class btDispatcher;

namespace bc {

class Collider;

// A pair of colliders that began to touch in the last step. `normal` points from b towards a.
struct ContactEvent {
    Ref<Collider> a;
    Ref<Collider> b;
    bool trigger = false;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
};

// Which collider pairs touch, from Bullet's contact manifolds, so that each entry is reported
// once. A pair enters when a contact point reaches zero distance and stays until its last
// contact point is dropped, so a body resting on a floor does not flicker in and out.
class ContactTracker {
public:
    // The pairs that touch now but did not after the previous call, in Bullet's manifold order.
    std::vector<ContactEvent> update(btDispatcher& dispatcher);
    // Drops every pair with this collider, so it enters afresh when it comes back.
    void forget(const Collider& collider);
    void clear() { touching_.clear(); }

private:
    using Key = std::pair<const Collider*, const Collider*>;
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            const std::hash<const void*> hash;
            return hash(k.first) ^ (hash(k.second) * 0x9e3779b97f4a7c15ull);
        }
    };

    std::unordered_set<Key, KeyHash> touching_;
};

}  // namespace bc
