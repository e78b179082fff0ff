#pragma once

#include <vector>

#include "platform/engine/math.h"

namespace bc {

class Object;

// The local poses and parents along an object's chain of ancestors, as last seen. Comparing
// them tells whether game code moved the object since, without computing any world matrix.
class PoseStamp {
public:
    // Whether `object` or any ancestor below `stop` (exclusive; nullptr for the whole chain)
    // changed its local position, rotation, scale or parent since capture().
    bool changed(const Object& object, const Object* stop = nullptr) const;
    void capture(const Object& object, const Object* stop = nullptr);
    // Makes the next changed() report a change.
    void invalidate() { valid_ = false; }

private:
    struct Level {
        const Object* object;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };

    std::vector<Level> levels_;
    bool valid_ = false;
};

}  // namespace bc
