#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace bc {

class Object;

enum class Space { Self, World };

// Position, rotation and scale of an object relative to its parent.
class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}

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
    void set_local_position(const Vec3& p) { local_position_ = p; }
    void set_local_rotation(const Quat& q) { local_rotation_ = glm::normalize(q); }
    void set_local_scale(const Vec3& s) { local_scale_ = s; }
    Vec3 local_euler_angles() const { return math::to_euler(local_rotation_); }
    void set_local_euler_angles(const Vec3& degrees) { local_rotation_ = math::euler(degrees); }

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

private:
    friend class Object;
    friend class World;

    Object& owner_;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    Vec3 local_position_{0.0f};
    Quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 local_scale_{1.0f};
};

}  // namespace bc
