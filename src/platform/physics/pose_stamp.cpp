/*
 * Records the local poses along an object's chain of parents and later tells whether they still
 * match. capture() walks from the object up to `stop` or the root and keeps a level for each
 * object; compare() repeats the walk against those levels, so both must be given the same object
 * and `stop`. A stamp that was never captured answers `parents`.
 */
#include "platform/physics/pose_stamp.h"

#include <cstring>

#include "platform/engine/object.h"

namespace bc {

PoseStamp::Level PoseStamp::level_of(const Object& object) {
    const Transform& t = object.transform();
    return {&object, t.local_position(), t.local_rotation(), t.local_scale()};
}

// Bit for bit: any write that changes a value counts, and a NaN equals itself.
bool PoseStamp::same_pose(const Level& level, const Object& object) {
    const Transform& t = object.transform();
    return std::memcmp(&level.position, &t.local_position(), sizeof(Vec3)) == 0 &&
           std::memcmp(&level.rotation, &t.local_rotation(), sizeof(Quat)) == 0 &&
           std::memcmp(&level.scale, &t.local_scale(), sizeof(Vec3)) == 0;
}

PoseStamp::Change PoseStamp::compare(const Object& object, const Object* stop) const {
    if (&object != object_ || stop != stop_) return Change::parents;
    Change change = Change::none;
    std::size_t i = 0;
    const Object* o = &object;
    for (; o && o != stop; o = o->transform().parent(), ++i) {
        if (i >= count_) return Change::parents;
        const Level& level = i == 0 ? own_ : ancestors_[i - 1];
        if (level.object != o) return Change::parents;
        // A changed pose does not end the walk, because a different parent further up must still
        // turn the answer into `parents`.
        if (!same_pose(level, *o)) change = Change::pose;
    }
    // The same levels, but the last one may have left `stop` for the root.
    return i != count_ || (o == stop) != reached_stop_ ? Change::parents : change;
}

void PoseStamp::capture(const Object& object, const Object* stop) {
    object_ = &object;
    stop_ = stop;
    count_ = 0;
    ancestors_.clear();
    const Object* o = &object;
    for (; o && o != stop; o = o->transform().parent(), ++count_) {
        if (count_ == 0) {
            own_ = level_of(*o);
        } else {
            ancestors_.push_back(level_of(*o));
        }
    }
    reached_stop_ = o == stop;
}

}  // namespace bc
