/*
 * Works out world poses by walking up the parents, and turns world values back into local ones
 * when they are set. Each transform also counts the watches on itself and everything below it;
 * watching, unwatching and reparenting adjust that count all the way up to the root.
 */
#include "platform/engine/transform.h"

#include <algorithm>

#include "platform/engine/object.h"
#include "platform/engine/world.h"

namespace bc {

// The owner is still being built, but its world is set before its transform.
Transform::Transform(Object& owner) : owner_(owner), log_(owner.world().moves()) {}

// The log must not keep a reference to a transform that is gone.
Transform::~Transform() {
    if (logged_at_ >= 0) log_.drop(*this);
}

const Transform& Transform::child_transform(const Object& child) { return child.transform(); }

// The list runs through the watch itself, so the watch must stay alive and in place until it is
// unwatched, and can be in one list at a time.
void Transform::watch_moves(Watch& watch) {
    watch.next = watches_;
    watches_ = &watch;
    add_watched_below(1);
}

void Transform::unwatch_moves(Watch& watch) {
    for (Watch** w = &watches_; *w; w = &(*w)->next) {
        // A watch that is not in this list leaves the counts alone.
        if (*w != &watch) continue;
        *w = watch.next;
        watch.next = nullptr;
        add_watched_below(-1);
        return;
    }
}

void Transform::add_watched_below(std::int64_t delta) {
    for (Transform* t = this; t; t = t->parent_ ? &t->parent_->transform() : nullptr) {
        t->watched_below_ = static_cast<std::uint32_t>(t->watched_below_ + delta);
    }
}

Object* Transform::find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Object* child : children_) {
        if (child->name() != head) continue;
        if (slash == std::string_view::npos) return child;
        // Names may repeat: if the first Arm has no Hand, Arm/Hand is still looked for under the
        // next Arm.
        if (Object* found = child->transform().find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

bool Transform::is_child_of(const Object& ancestor) const {
    for (const Object* p = parent_; p; p = p->transform().parent_) {
        if (p == &ancestor) return true;
    }
    return false;
}

Vec3 Transform::position() const {
    return parent_ ? parent_->transform().transform_point(local_position_) : local_position_;
}

Quat Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->transform().rotation() * local_rotation_) : local_rotation_;
}

// Multiplies per axis and ignores rotation, so it is approximate when a turned child sits under an
// unevenly scaled parent.
Vec3 Transform::lossy_scale() const {
    return parent_ ? parent_->transform().lossy_scale() * local_scale_ : local_scale_;
}

void Transform::set_position(const Vec3& p) {
    local_position_ = parent_ ? parent_->transform().inverse_transform_point(p) : p;
    moved();
}

void Transform::set_rotation(const Quat& q) {
    local_rotation_ = parent_ ? glm::normalize(glm::inverse(parent_->transform().rotation()) * q) : glm::normalize(q);
    moved();
}

Mat4 Transform::local_to_world() const {
    const Mat4 local = math::trs(local_position_, local_rotation_, local_scale_);
    return parent_ ? parent_->transform().local_to_world() * local : local;
}

// Needs a non-zero scale on each axis all the way up, or there is no inverse.
Mat4 Transform::world_to_local() const { return glm::inverse(local_to_world()); }

Vec3 Transform::transform_point(const Vec3& local) const { return Vec3(local_to_world() * Vec4(local, 1.0f)); }

Vec3 Transform::inverse_transform_point(const Vec3& world) const { return Vec3(world_to_local() * Vec4(world, 1.0f)); }

void Transform::translate(const Vec3& offset, Space space) {
    // A Self offset is turned but not scaled: one unit stays one world unit under a parent scaled
    // by 2.
    set_position(position() + (space == Space::Self ? rotation() * offset : offset));
}

void Transform::rotate(const Vec3& euler_degrees, Space space) {
    const Quat r = math::euler(euler_degrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes, on the left about the
        // world's.
        set_local_rotation(local_rotation_ * r);
    } else {
        set_rotation(r * rotation());
    }
}

void Transform::rotate_around(const Vec3& point, const Vec3& axis, float degrees) {
    const Quat r = math::angle_axis(degrees, axis);
    // Turning 180 degrees about y around (1, 0, 0) takes (3, 0, 0) to (-1, 0, 0).
    set_position(point + r * (position() - point));
    set_rotation(r * rotation());
}

void Transform::look_at(const Vec3& target, const Vec3& up_hint) {
    const Vec3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation is kept.
    if (glm::length(dir) > 1e-6f) set_rotation(math::look_rotation(dir, up_hint));
}

void Transform::set_parent(Object* parent, bool keep_world_pose) {
    if (parent == parent_ || parent == &owner_) return;
    if (parent && parent->transform().is_child_of(owner_)) return;  // would make a cycle
    // Read before relinking, while the old parent still defines the world pose.
    const Vec3 p = position();
    const Quat r = rotation();
    // What is watched here is watched under the new parent from now on.
    const auto watched = static_cast<std::int64_t>(watched_below_);
    if (parent_) {
        std::erase(parent_->transform().children_, &owner_);
        parent_->transform().add_watched_below(-watched);
    }
    parent_ = parent;
    if (parent_) {
        parent_->transform().children_.push_back(&owner_);
        parent_->transform().add_watched_below(watched);
    }
    if (watched_below_ > 0) log_.add(*this, true);
    if (keep_world_pose) {
        // Scale is not restored, so the object looks twice as large under a parent scaled by 2.
        set_position(p);
        set_rotation(r);
    }
    // Comes after the relinking, as it reads the new parent's active state.
    owner_.parent_changed();
}

}  // namespace bc
