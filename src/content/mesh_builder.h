#pragma once

#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/engine/math.h"
#include "platform/media/bounds.h"
#include "platform/media/mesh.h"
#include "platform/media/mesh_data.h"

namespace bc {

// Appends simple solids to one mesh, each in one colour, through a local placement (the
// "frame": position, Euler rotation and scale) that applies to every shape added after it.
//
// Every triangle (a, b, c) is wound so that cross(b - a, c - a) points out of the solid, and
// every vertex normal points out of it too; in the game's left-handed frame that is the
// clockwise-from-outside winding its meshes use.
class MeshBuilder {
public:
    MeshBuilder() = default;
    // A builder that keeps only the box around what is added: the cheap way to learn a mesh's
    // bounds without making its triangles. Round shapes are boxed as the curves their segments
    // follow, so the box holds every vertex and may be a little larger than theirs.
    static MeshBuilder box_only();

    // Shapes added from now on are placed by this transform (scale first, then rotation).
    void set_frame(const Vec3& position, const Vec3& euler_degrees = Vec3(0.0f), const Vec3& scale = Vec3(1.0f));
    void reset_frame() { set_frame(Vec3(0.0f)); }

    // An axis-aligned box of full extents `size` centred on `center`.
    void box(const Vec3& center, const Vec3& size, const Vec4& colour);
    // A solid of revolution around the line from `base` along `axis`: each profile point is
    // (distance along the axis, radius). Ends of non-zero radius are closed with flat caps.
    void lathe(const Vec3& base, const Vec3& axis, std::span<const Vec2> profile, int segments, const Vec4& colour);
    // A closed cylinder, or a cone or frustum when the radii differ, from `from` to `to`.
    void cylinder(const Vec3& from, const Vec3& to, float radius, int segments, const Vec4& colour);
    void cone(const Vec3& from, const Vec3& to, float radius_from, float radius_to, int segments, const Vec4& colour);
    // A flat ring between the two radii (a disc when `inner` is 0), seen from the side `normal`
    // points to.
    void annulus(const Vec3& center, const Vec3& normal, float inner, float outer, int segments, const Vec4& colour);
    // An ellipsoid with the given semi-axes (a sphere when they are equal).
    void sphere(const Vec3& center, const Vec3& radii, int rings, int segments, const Vec4& colour);
    // A height grid over x-z of (columns + 1) x (rows + 1) points starting at `corner`, `cell`
    // apart; `heights` and `colours` hold one value per point, row by row along +x. Lit from
    // above. Throws std::invalid_argument when the lists do not fit the grid.
    void grid(const Vec3& corner, float cell, int columns, int rows, std::span<const float> heights,
              std::span<const Vec4> colours);
    // The same grid with the height and colour of the point at (column, row) asked for as it is
    // laid; a box-only builder asks only for heights.
    void grid(const Vec3& corner, float cell, int columns, int rows, const std::function<float(int, int)>& height,
              const std::function<Vec4(int, int)>& colour);
    // A grid over x-z whose lines stand at the given coordinates, each list rising, so cells can
    // be small where the ground bends and large where it is flat; heights are above `base`.
    // Throws std::invalid_argument for fewer than two lines a side or lines out of order.
    void grid(std::span<const float> xs, std::span<const float> zs, float base, const std::function<float(int, int)>& height,
              const std::function<Vec4(int, int)>& colour);

    // A surface through `columns` x `rows` points, point (c, r) at point(c, r), each its own
    // colour; with `around` the last column joins the first (a band closed on itself). It faces
    // the side cross(row direction, column direction) points to: up for columns along +x and
    // rows along +z, as a grid does. Throws std::invalid_argument for fewer than two points a side.
    void surface(int columns, int rows, bool around, const std::function<Vec3(int, int)>& point,
                 const std::function<Vec4(int, int)>& colour);

    const MeshData& mesh() const { return mesh_; }
    // The box around every vertex added so far, kept by every builder.
    Bounds bounds() const;
    // Hands the mesh over; the builder is spent afterwards.
    std::shared_ptr<Mesh> build() && { return std::make_shared<Mesh>(std::move(mesh_)); }
    MeshData data() && { return std::move(mesh_); }

private:
    std::uint32_t vertex(const Vec3& position, const Vec3& normal, const Vec4& colour);
    // Widens the box to a point already placed by the frame.
    void grow(const Vec3& placed);
    // Widens the box to the ellipse centre + first * cos t + second * sin t, placed by the frame.
    void grow_by_ellipse(const Vec3& centre, const Vec3& first, const Vec3& second);
    // The triangle, wound to face the way its vertex normals point.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);

    MeshData mesh_;
    Mat4 frame_{1.0f};
    glm::mat3 normal_frame_{1.0f};
    bool box_only_ = false;
    bool empty_ = true;
    Vec3 low_{0.0f};
    Vec3 high_{0.0f};
};

// A mesh whose triangles `recipe` builds the first time they are read, which only the window
// does; its box is found at once by running the recipe on a box-only builder.
std::shared_ptr<Mesh> mesh_on_first_use(std::function<void(MeshBuilder&)> recipe);

}  // namespace bc
