#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/math.h"

namespace bc {

class Object;

// The local poses and parents along an object's chain of ancestors, as last seen. Comparing
// them tells whether game code moved the object since, without computing any world matrix.
class PoseStamp {
public:
    enum class Change {
        none,
        pose,     // the same chain of objects; a position, rotation or scale along it changed
        parents,  // the chain itself changed: some object on it was given another parent
    };

    // What changed along the chain from `object` up to `stop` (exclusive; nullptr for the
    // whole chain) since capture().
    Change compare(const Object& object, const Object* stop = nullptr) const;
    bool changed(const Object& object, const Object* stop = nullptr) const {
        return compare(object, stop) != Change::none;
    }
    void capture(const Object& object, const Object* stop = nullptr);

private:
    struct Level {
        const Object* object = nullptr;
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
    };

    static Level level_of(const Object& object);
    static bool same_pose(const Level& level, const Object& object);

    const Object* object_ = nullptr;
    const Object* stop_ = nullptr;
    std::size_t count_ = 0;  // levels captured: own_ first, then ancestors_
    bool reached_stop_ = false;  // the chain ended at stop_ rather than at the root
    Level own_;
    std::vector<Level> ancestors_;
};

}  // namespace bc
