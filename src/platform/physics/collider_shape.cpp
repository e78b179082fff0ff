/*
 * Builds Bullet shapes for colliders, each paired with the volume that weights it within a body.
 * The convex makers drop the sign of their sizes and work the volume out from the same numbers
 * they give Bullet. A mesh takes another path: its scaled triangles are copied into the
 * ColliderShape itself, Bullet's array points at them, and its volume stays 0.
 */
#include "platform/physics/collider_shape.h"

#include <algorithm>
#include <numbers>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "platform/physics/bullet_convert.h"

namespace bc {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

float sphere_volume(float r) { return 4.0f / 3.0f * pi * r * r * r; }

}  // namespace

ColliderShape::ColliderShape(std::unique_ptr<btCollisionShape> shape, float volume)
    : shape_(std::move(shape)), volume_(volume) {}

ColliderShape::~ColliderShape() = default;

std::unique_ptr<ColliderShape> ColliderShape::box(const Vec3& half_extents) {
    const Vec3 h = glm::abs(half_extents);
    // btBoxShape keeps the outer size exact and shrinks its margin for thin boxes.
    return std::unique_ptr<ColliderShape>(
        new ColliderShape(std::make_unique<btBoxShape>(to_bt(h)), 8.0f * h.x * h.y * h.z));
}

std::unique_ptr<ColliderShape> ColliderShape::sphere(float radius) {
    const float r = std::abs(radius);
    return std::unique_ptr<ColliderShape>(new ColliderShape(std::make_unique<btSphereShape>(r), sphere_volume(r)));
}

std::unique_ptr<ColliderShape> ColliderShape::capsule(float radius, float height) {
    const float r = std::abs(radius);
    // Bullet wants only the straight part between the cap centres: radius 0.5 and height 2 leave
    // 1. A height of 0.6 would give -0.4, so it is held at 0 and the shape becomes a sphere of
    // that radius.
    const float cylinder = std::max(0.0f, std::abs(height) - 2.0f * r);
    return std::unique_ptr<ColliderShape>(new ColliderShape(std::make_unique<btCapsuleShape>(r, cylinder),
                                                            pi * r * r * cylinder + sphere_volume(r)));
}

std::unique_ptr<ColliderShape> ColliderShape::cylinder_z(float radius, float height) {
    const float r = std::abs(radius);
    const float h = std::abs(height);
    // Like a box, btCylinderShape keeps its outer size and shrinks its margin for a thin disc.
    return std::unique_ptr<ColliderShape>(
        new ColliderShape(std::make_unique<btCylinderShapeZ>(btVector3(r, r, 0.5f * h)), pi * r * r * h));
}

std::unique_ptr<ColliderShape> ColliderShape::mesh(const std::vector<Vec3>& vertices,
                                                   const std::vector<std::uint32_t>& indices, const Vec3& scale) {
    std::unique_ptr<ColliderShape> out(new ColliderShape(nullptr, 0.0f));
    out->vertices_.reserve(vertices.size() * 3);
    for (const Vec3& v : vertices) {
        const Vec3 s = v * scale;
        out->vertices_.insert(out->vertices_.end(), {s.x, s.y, s.z});
    }
    out->indices_.assign(indices.begin(), indices.end());
    // Only pointers and byte strides are handed over, nothing is copied, so vertices_ and indices_
    // must not be resized from here on.
    out->triangles_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(indices.size() / 3), out->indices_.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertices.size()), out->vertices_.data(), static_cast<int>(3 * sizeof(btScalar)));
    // The shape in turn points at triangles_; shape_ is declared after it and is therefore
    // destroyed first.
    out->shape_ = std::make_unique<btBvhTriangleMeshShape>(out->triangles_.get(), true);
    return out;
}

}  // namespace bc
