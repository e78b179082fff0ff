#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/math.h"

namespace bc {

class Object;

// The local poses and parents along an object's chain of ancestors, as last seen. Comparing
// them tells whether game code moved the object since, without computing any world matrix.
// The object's own level is kept inline: queries compare every static collider's stamp.
class PoseStamp {
public:
    // Whether `object` or any ancestor below `stop` (exclusive; nullptr for the whole chain)
    // changed its local position, rotation, scale or parent since capture().
    bool changed(const Object& object, const Object* stop = nullptr) const;
    // The same for the object and stop last captured.
    bool changed() const { return !object_ || changed(*object_, stop_); }
    void capture(const Object& object, const Object* stop = nullptr);

private:
    struct Level {
        const Object* object = nullptr;
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
    };

    static Level level_of(const Object& object);
    static bool same(const Level& level, const Object& object);

    const Object* object_ = nullptr;
    const Object* stop_ = nullptr;
    std::size_t count_ = 0;  // levels captured: own_ first, then ancestors_
    bool reached_stop_ = false;  // the chain ended at stop_ rather than at the root
    Level own_;
    std::vector<Level> ancestors_;
};

}  // namespace bc
