#include "platform/physics/pose_stamp.h"

#include "platform/engine/object.h"

namespace bc {

bool PoseStamp::changed(const Object& object, const Object* stop) const {
    if (!valid_) return true;
    std::size_t i = 0;
    for (const Object* o = &object; o && o != stop; o = o->transform().parent(), ++i) {
        if (i >= levels_.size()) return true;
        const Level& level = levels_[i];
        const Transform& t = o->transform();
        if (level.object != o || level.position != t.local_position() || level.rotation != t.local_rotation() ||
            level.scale != t.local_scale()) {
            return true;
        }
    }
    return i != levels_.size();
}

void PoseStamp::capture(const Object& object, const Object* stop) {
    levels_.clear();
    for (const Object* o = &object; o && o != stop; o = o->transform().parent()) {
        const Transform& t = o->transform();
        levels_.push_back({o, t.local_position(), t.local_rotation(), t.local_scale()});
    }
    valid_ = true;
}

}  // namespace bc
