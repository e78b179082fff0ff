#pragma once

#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "platform/engine/math.h"

namespace bc {

// Bullet's shape of one collider at one scale, with the triangle data a mesh shape points
// into. PhysicsScene sets the shape's user pointer to the collider, so a hit on a child of a
// compound body finds its collider.
class ColliderShape {
public:
    static std::unique_ptr<ColliderShape> box(const Vec3& half_extents);
    static std::unique_ptr<ColliderShape> sphere(float radius);
    // A capsule along Y: `height` is the whole length, caps included.
    static std::unique_ptr<ColliderShape> capsule(float radius, float height);
    // A cylinder along Z: `height` is its whole length.
    static std::unique_ptr<ColliderShape> cylinder_z(float radius, float height);
    // A static triangle mesh; the indices must be valid (three per triangle, each < vertices).
    static std::unique_ptr<ColliderShape> mesh(const std::vector<Vec3>& vertices,
                                               const std::vector<std::uint32_t>& indices, const Vec3& scale);

    ~ColliderShape();
    ColliderShape(const ColliderShape&) = delete;
    ColliderShape& operator=(const ColliderShape&) = delete;

    btCollisionShape& bullet() { return *shape_; }
    // Volume in world units, weighting the colliders of one body for its centre of mass.
    float volume() const { return volume_; }
    // Triangle meshes cannot move as part of a dynamic body.
    bool concave() const { return shape_->isConcave(); }

private:
    ColliderShape(std::unique_ptr<btCollisionShape> shape, float volume);

    std::vector<btScalar> vertices_;
    std::vector<int> indices_;
    std::unique_ptr<btTriangleIndexVertexArray> triangles_;
    std::unique_ptr<btCollisionShape> shape_;
    float volume_;
};

}  // namespace bc
