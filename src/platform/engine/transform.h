#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/move_log.h"

namespace bc {

class Object;

enum class Space { Self, World };

// Position, rotation and scale of an object relative to its parent.
class Transform {
public:
    explicit Transform(Object& owner);
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return owner_; }
    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    std::size_t child_count() const { return children_.size(); }
    Object* child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    // A descendant by a path of names separated by '/', e.g. "Body/Head".
    Object* find(std::string_view path) const;
    bool is_child_of(const Object& ancestor) const;

    // Re-parents; by default the world position and rotation stay as they were.
    void set_parent(Object* parent, bool keep_world_pose = true);

    const Vec3& local_position() const { return local_position_; }
    const Quat& local_rotation() const { return local_rotation_; }
    const Vec3& local_scale() const { return local_scale_; }
    void set_local_position(const Vec3& p) {
        local_position_ = p;
        moved();
    }
    void set_local_rotation(const Quat& q) {
        local_rotation_ = glm::normalize(q);
        moved();
    }
    void set_local_scale(const Vec3& s) {
        local_scale_ = s;
        moved();
    }
    Vec3 local_euler_angles() const { return math::to_euler(local_rotation_); }
    void set_local_euler_angles(const Vec3& degrees) {
        local_rotation_ = math::euler(degrees);
        moved();
    }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossy_scale() const;
    void set_position(const Vec3& p);
    void set_rotation(const Quat& q);
    Vec3 euler_angles() const { return math::to_euler(rotation()); }
    void set_euler_angles(const Vec3& degrees) { set_rotation(math::euler(degrees)); }

    Vec3 forward() const { return rotation() * math::forward; }
    Vec3 right() const { return rotation() * math::right; }
    Vec3 up() const { return rotation() * math::up; }

    Mat4 local_to_world() const;
    Mat4 world_to_local() const;
    Vec3 transform_point(const Vec3& local) const;
    Vec3 inverse_transform_point(const Vec3& world) const;
    Vec3 transform_direction(const Vec3& local) const { return rotation() * local; }
    Vec3 inverse_transform_direction(const Vec3& world) const { return glm::inverse(rotation()) * world; }

    void translate(const Vec3& offset, Space space = Space::Self);
    void rotate(const Vec3& euler_degrees, Space space = Space::Self);
    void rotate_around(const Vec3& point, const Vec3& axis, float degrees);
    void look_at(const Vec3& target, const Vec3& up_hint = math::up);

    // A node something hangs on a transform to keep track of where its object is.
    struct Watch {
        Watch* next = nullptr;
    };
    // While a watch hangs here (physics hangs one for each collider and body), every change to
    // the pose, scale or parent of this object or of an ancestor logs a move in the world's
    // MoveLog. Each watch is hung once and taken off before it goes.
    void watch_moves(Watch& watch);
    void unwatch_moves(Watch& watch);
    // Calls `visit` on each watch hung on this object or a descendant, parents first, without
    // going into subtrees where nothing is watched.
    template <class Visit>
    void visit_watches(Visit&& visit) const {
        if (watched_below_ == 0) return;
        for (Watch* w = watches_; w; w = w->next) visit(*w);
        for (const Object* child : children_) child_transform(*child).visit_watches(visit);
    }

private:
    friend class MoveLog;
    friend class Object;
    friend class World;

    void moved() {
        if (watched_below_ > 0 && logged_at_ < 0) log_.add(*this, false);
    }
    // Adds `delta` to the count of watches at or below each of the chain from here up.
    void add_watched_below(std::int64_t delta);
    static const Transform& child_transform(const Object& child);

    Object& owner_;
    MoveLog& log_;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    Vec3 local_position_{0.0f};
    Quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 local_scale_{1.0f};
    Watch* watches_ = nullptr;         // hung on this object
    std::uint32_t watched_below_ = 0;  // watches on this object and its descendants
    int logged_at_ = -1;               // its place in the move log, while it is logged
};

}  // namespace bc
