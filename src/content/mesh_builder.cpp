/*
 * Turns simple solids, height grids and free surfaces into the positions, normals, colours and
 * indices of one mesh. The shape methods place their points through vertex(), which applies the
 * current frame, widens the bounding box and returns an index, and join them through triangle() or
 * quad(), which settle the winding. A box-only builder takes the same calls but stores no mesh
 * data, and its round shapes widen the box by formula. Set the frame before the shapes it should
 * place. mesh_on_first_use() runs one recipe in both modes, first for the box and later for the
 * triangles.
 */
#include "content/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace bc {

namespace {

constexpr float two_pi = 2.0f * std::numbers::pi_v<float>;
// Neighbouring profile segments closer than this in direction share a smooth normal.
const float smooth_cos = std::cos(glm::radians(35.0f));

// Two unit directions across `axis`, with cross(first, second) = axis.
std::pair<Vec3, Vec3> across(const Vec3& axis) {
    // The axis must already have unit length. A helper nearly parallel to it would give a cross
    // product close to zero, so a steep axis switches from up to right. For the axis up this gives
    // first = forward and second = right, the pair sphere() uses.
    const Vec3 helper = std::abs(axis.y) < 0.9f ? math::up : math::right;
    const Vec3 first = glm::normalize(glm::cross(helper, axis));
    return {first, glm::cross(axis, first)};
}

// Walks the unit circle of the basis: angle 0 gives the first direction and a quarter turn the
// second, so the angle grows from first towards second.
Vec3 around(const std::pair<Vec3, Vec3>& basis, float angle) {
    return basis.first * std::cos(angle) + basis.second * std::sin(angle);
}

}  // namespace

MeshBuilder MeshBuilder::box_only() {
    MeshBuilder b;
    b.box_only_ = true;
    return b;
}

// Before anything is added the two corners hold no real extent, so an empty builder answers with
// default bounds.
Bounds MeshBuilder::bounds() const { return empty_ ? Bounds{} : Bounds::from_min_max(low_, high_); }

void MeshBuilder::grow(const Vec3& placed) {
    // The first point replaces both corners instead of being merged with their initial zeros.
    // Otherwise a shape lying between x = 5 and x = 6 would get a box reaching back to the origin.
    low_ = empty_ ? placed : glm::min(low_, placed);
    high_ = empty_ ? placed : glm::max(high_, placed);
    empty_ = false;
}

void MeshBuilder::grow_by_ellipse(const Vec3& centre, const Vec3& first, const Vec3& second) {
    // The two radii are directions, so they go through the linear part of the frame alone; the
    // centre takes the translation as well.
    const glm::mat3 linear(frame_);
    const Vec3 a = linear * first, b = linear * second;
    // Along one axis the curve a cos t + b sin t goes no further than sqrt(a * a + b * b). With
    // a.x = 3 and b.x = 4 the ellipse reaches 5 to either side in x, so two opposite corners are
    // enough to box it.
    const Vec3 reach = glm::sqrt(a * a + b * b);
    const Vec3 placed{frame_ * Vec4(centre, 1.0f)};
    grow(placed - reach);
    grow(placed + reach);
}

void MeshBuilder::set_frame(const Vec3& position, const Vec3& euler_degrees, const Vec3& scale) {
    frame_ = math::trs(position, math::euler(euler_degrees), scale);
    // Normals need the inverse transpose to stay at right angles to the surface under uneven
    // scale: with scale (2, 1, 1) the normal (1, 1, 0) turns towards (0.5, 1, 0). The inverse
    // requires that no component of the scale is zero.
    normal_frame_ = glm::transpose(glm::inverse(glm::mat3(frame_)));
}

std::uint32_t MeshBuilder::vertex(const Vec3& position, const Vec3& normal, const Vec4& colour) {
    const Vec3 placed{frame_ * Vec4(position, 1.0f)};
    grow(placed);
    // The box has already grown by now. The 0 returned is no real index, and triangle() ignores
    // its arguments in this mode.
    if (box_only_) return 0;
    mesh_.positions.push_back(placed);
    const Vec3 n = normal_frame_ * normal;
    // A normal of zero length, which surface() can pass where neighbouring points coincide, is
    // stored as it is, because normalising it would divide by zero.
    mesh_.normals.push_back(glm::length(n) > 0.0f ? glm::normalize(n) : n);
    mesh_.colors.push_back(colour);
    return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
}

void MeshBuilder::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    if (box_only_) return;
    // The winding follows the normals, so a mirroring frame cannot turn a face inside out.
    const std::vector<Vec3>& p = mesh_.positions;
    const std::vector<Vec3>& n = mesh_.normals;
    const Vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
    // Swapping two corners reverses the face. A dot product of exactly zero, as for a triangle
    // without area, leaves the order as given.
    if (glm::dot(face, n[a] + n[b] + n[c]) < 0.0f) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

// The corners must follow each other around the outline, since the quad is split along the
// diagonal from a to c.
void MeshBuilder::quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    triangle(a, b, c);
    triangle(a, c, d);
}

void MeshBuilder::box(const Vec3& center, const Vec3& size, const Vec4& colour) {
    const Vec3 half = size * 0.5f;
    // Each face: its normal and two edge directions u, v with cross(u, v) = normal.
    const Vec3 x = math::right, y = math::up, z = math::forward;
    const Vec3 faces[6][3] = {{x, y, z}, {-x, z, y}, {y, z, x}, {-y, x, z}, {z, x, y}, {-z, y, x}};
    for (const auto& [n, u, v] : faces) {
        // Multiplying by the axis direction picks out one half extent: for size (2, 4, 6) the -x
        // face has its middle 1 to the left of the centre. Each face gets four vertices of its
        // own, so the edges stay hard, with 24 vertices in all.
        const Vec3 mid = center + n * half;
        const Vec3 du = u * half, dv = v * half;
        const std::uint32_t a = vertex(mid - du - dv, n, colour);
        const std::uint32_t b = vertex(mid + du - dv, n, colour);
        const std::uint32_t c = vertex(mid + du + dv, n, colour);
        const std::uint32_t d = vertex(mid - du + dv, n, colour);
        quad(a, b, c, d);
    }
}

void MeshBuilder::lathe(const Vec3& base, const Vec3& axis, std::span<const Vec2> profile, int segments,
                        const Vec4& colour) {
    // Input that cannot enclose a solid adds nothing, in either mode, and the axis is known to
    // have a length before it is normalised.
    if (profile.size() < 2 || segments < 3 || glm::length(axis) <= 0.0f) return;
    const Vec3 a = glm::normalize(axis);
    const auto basis = across(a);
    if (box_only_) {
        // Every ring and both caps lie on the circles through the profile points.
        for (const Vec2& point : profile) grow_by_ellipse(base + a * point.x, basis.first * point.y, basis.second * point.y);
        return;
    }
    // Outward normal of each profile segment as (radial, axial): the profile runs forward
    // along the axis with the outside on its right.
    std::vector<Vec2> slope(profile.size() - 1);
    for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
        const Vec2 step = profile[k + 1] - profile[k];
        // Turning the step (along, outward) by a right angle gives the normal. From radius 2 to
        // radius 1 over a length of 1 the step is (1, -1) and the normal (1, 1) normalised,
        // leaning forward as the side of a narrowing cone should. A repeated profile point has no
        // direction and takes the plain radial one.
        slope[k] = glm::length(step) > 0.0f ? glm::normalize(Vec2(step.x, -step.y)) : Vec2(1.0f, 0.0f);
    }
    // Gives the normal at one end of a segment. It is averaged with the neighbour's only when the
    // bend is within 35 degrees: a wall meeting a 45 degree chamfer has a dot product of about
    // 0.71, below the limit of about 0.82, and keeps a sharp edge.
    auto blended = [&](std::size_t segment, std::size_t neighbour) {
        if (neighbour >= slope.size() || glm::dot(slope[segment], slope[neighbour]) < smooth_cos) return slope[segment];
        return glm::normalize(slope[segment] + slope[neighbour]);
    };
    for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
        // (k - 1 wraps past the end for the first segment, which then keeps its own normal.)
        const Vec2 ends[2] = {blended(k, k - 1), blended(k, k + 1)};
        // Each segment lays both of its rings itself, so an inner profile point is placed twice.
        // That lets the two sides of a sharp edge carry different normals.
        std::vector<std::uint32_t> rows[2];
        for (int end = 0; end < 2; ++end) {
            const Vec2 point = profile[k + static_cast<std::size_t>(end)];
            // The last column repeats the first exactly, so the seam closes.
            for (int j = 0; j <= segments; ++j) {
                const Vec3 d = around(basis, two_pi * static_cast<float>(j % segments) / static_cast<float>(segments));
                const Vec3 normal = d * ends[end].x + a * ends[end].y;
                rows[end].push_back(vertex(base + a * point.x + d * point.y, normal, colour));
            }
        }
        // An end on the axis (a cone's tip) makes each quad a triangle; the other half has no area.
        for (int j = 0; j < segments; ++j) {
            if (profile[k].y <= 0.0f) {
                triangle(rows[0][j], rows[1][j + 1], rows[1][j]);
            } else if (profile[k + 1].y <= 0.0f) {
                triangle(rows[0][j], rows[0][j + 1], rows[1][j + 1]);
            } else {
                quad(rows[0][j], rows[0][j + 1], rows[1][j + 1], rows[1][j]);
            }
        }
    }
    // Flat caps on the ends, their rims on exactly the points of the side's end rings so that
    // the solid is closed.
    auto cap = [&](const Vec2& point, const Vec3& normal) {
        if (point.y <= 0.0f) return;
        // The cap gets its own vertices, because its normal runs along the axis while those of the
        // side point outwards. An end on the axis was turned away above, having no opening to
        // close.
        const std::uint32_t middle = vertex(base + a * point.x, normal, colour);
        std::vector<std::uint32_t> rim;
        for (int j = 0; j <= segments; ++j) {
            const Vec3 d = around(basis, two_pi * static_cast<float>(j % segments) / static_cast<float>(segments));
            rim.push_back(vertex(base + a * point.x + d * point.y, normal, colour));
        }
        for (int j = 0; j < segments; ++j) triangle(middle, rim[j], rim[j + 1]);
    };
    cap(profile.front(), -a);
    cap(profile.back(), a);
}

void MeshBuilder::cone(const Vec3& from, const Vec3& to, float radius_from, float radius_to, int segments,
                       const Vec4& colour) {
    // The axis is passed unscaled because lathe() normalises it, and the distance comes from the
    // profile. When both ends coincide the axis has no length, so lathe() adds nothing.
    const float length = glm::length(to - from);
    const Vec2 profile[] = {{0.0f, radius_from}, {length, radius_to}};
    lathe(from, to - from, profile, segments, colour);
}

void MeshBuilder::cylinder(const Vec3& from, const Vec3& to, float radius, int segments, const Vec4& colour) {
    cone(from, to, radius, radius, segments, colour);
}

void MeshBuilder::annulus(const Vec3& center, const Vec3& normal, float inner, float outer, int segments,
                          const Vec4& colour) {
    if (segments < 3 || outer <= inner || glm::length(normal) <= 0.0f) return;
    const Vec3 n = glm::normalize(normal);
    const auto basis = across(n);
    if (box_only_) {
        // The hole lies inside the outer circle, so that circle alone decides the box.
        grow_by_ellipse(center, basis.first * outer, basis.second * outer);
        return;
    }
    std::vector<std::uint32_t> rim, hole;
    for (int j = 0; j <= segments; ++j) {
        const Vec3 d = around(basis, two_pi * static_cast<float>(j % segments) / static_cast<float>(segments));
        rim.push_back(vertex(center + d * outer, n, colour));
        if (inner > 0.0f) hole.push_back(vertex(center + d * inner, n, colour));
    }
    // A ring has no middle vertex; the 0 is a filler that the ring branch below does not read. An
    // inner radius of zero or less gives a disc fanned out from the middle.
    const std::uint32_t middle = inner > 0.0f ? 0 : vertex(center, n, colour);
    for (int j = 0; j < segments; ++j) {
        if (inner > 0.0f) {
            quad(rim[j], rim[j + 1], hole[j + 1], hole[j]);
        } else {
            triangle(middle, rim[j], rim[j + 1]);
        }
    }
}

void MeshBuilder::sphere(const Vec3& center, const Vec3& radii, int rings, int segments, const Vec4& colour) {
    if (rings < 2 || segments < 3) return;
    if (box_only_) {
        // Along each axis the placed ellipsoid reaches the length of its semi-axes' components there.
        const glm::mat3 linear(frame_);
        // The columns of the linear part are the placed x, y and z directions, so scaling each by
        // its radius gives the semi-axes after rotation and scale.
        const Vec3 x = linear[0] * radii.x, y = linear[1] * radii.y, z = linear[2] * radii.z;
        const Vec3 reach = glm::sqrt(x * x + y * y + z * z);
        const Vec3 placed{frame_ * Vec4(center, 1.0f)};
        grow(placed - reach);
        grow(placed + reach);
        return;
    }
    const auto basis = std::make_pair(math::forward, math::right);  // around the y axis
    std::vector<std::vector<std::uint32_t>> grid(static_cast<std::size_t>(rings) + 1);
    for (int i = 0; i <= rings; ++i) {
        const float polar = std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(rings);
        for (int j = 0; j <= segments; ++j) {
            const Vec3 across_axis = around(basis, two_pi * static_cast<float>(j % segments) / static_cast<float>(segments));
            // The poles exactly on the axis, so their triangles have no area.
            const float out = i == 0 || i == rings ? 0.0f : std::sin(polar);
            const Vec3 unit = across_axis * out + math::up * std::cos(polar);
            // On an ellipsoid the normal follows the unit direction divided by the radii, not the
            // direction itself. With radii (2, 1, 1), a point halfway between x and y has a normal
            // tilted towards y, the flatter side. The radii must not be zero.
            grid[static_cast<std::size_t>(i)].push_back(vertex(center + unit * radii, glm::normalize(unit / radii), colour));
        }
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(rings); ++i) {
        for (std::size_t j = 0; j < static_cast<std::size_t>(segments); ++j) {
            const auto& top = grid[i];
            const auto& bottom = grid[i + 1];
            // In the first band the upper corners coincide at the pole, and in the last band the
            // lower ones do, so the triangle without area is left out there. Two rings and four
            // segments give eight triangles.
            if (i > 0) triangle(top[j], top[j + 1], bottom[j + 1]);
            if (i + 1 < static_cast<std::size_t>(rings)) triangle(top[j], bottom[j + 1], bottom[j]);
        }
    }
}

void MeshBuilder::grid(const Vec3& corner, float cell, int columns, int rows, std::span<const float> heights,
                       std::span<const Vec4> colours) {
    if (columns < 1 || rows < 1 || cell <= 0.0f) throw std::invalid_argument("MeshBuilder::grid: empty grid");
    const std::size_t wide = static_cast<std::size_t>(columns) + 1;
    // Cells have a point at both ends: 3 columns and 2 rows need 4 * 3 = 12 points. Checking the
    // sizes here keeps the unchecked reads below in range.
    const std::size_t points = wide * (static_cast<std::size_t>(rows) + 1);
    if (heights.size() != points || colours.size() != points) {
        throw std::invalid_argument("MeshBuilder::grid: heights and colours must hold one value per grid point");
    }
    auto at = [wide](int c, int r) { return static_cast<std::size_t>(r) * wide + static_cast<std::size_t>(c); };
    grid(corner, cell, columns, rows, [&](int c, int r) { return heights[at(c, r)]; },
         [&](int c, int r) { return colours[at(c, r)]; });
}

void MeshBuilder::grid(const Vec3& corner, float cell, int columns, int rows,
                       const std::function<float(int, int)>& height_at, const std::function<Vec4(int, int)>& colour_at) {
    if (columns < 1 || rows < 1 || cell <= 0.0f) throw std::invalid_argument("MeshBuilder::grid: empty grid");
    std::vector<float> xs, zs;
    // Each line is computed from the corner rather than by adding the cell repeatedly, so rounding
    // does not build up across a wide grid.
    for (int c = 0; c <= columns; ++c) xs.push_back(corner.x + static_cast<float>(c) * cell);
    for (int r = 0; r <= rows; ++r) zs.push_back(corner.z + static_cast<float>(r) * cell);
    grid(xs, zs, corner.y, height_at, colour_at);
}

void MeshBuilder::grid(std::span<const float> xs, std::span<const float> zs, float base,
                       const std::function<float(int, int)>& height_at, const std::function<Vec4(int, int)>& colour_at) {
    // is_sorted fails once the comparison holds for a value and the one before it. With less_equal
    // that includes equal neighbours, so 0, 1, 1 is refused and the slopes below do not divide by
    // zero.
    const bool rising = std::is_sorted(xs.begin(), xs.end(), std::less_equal<>()) &&
                        std::is_sorted(zs.begin(), zs.end(), std::less_equal<>());
    if (xs.size() < 2 || zs.size() < 2 || !rising) {
        throw std::invalid_argument("MeshBuilder::grid: the lines must be at least two a side, each past the one before");
    }
    const int columns = static_cast<int>(xs.size()) - 1, rows = static_cast<int>(zs.size()) - 1;
    const std::size_t wide = xs.size();
    // Heights are asked for once per point and kept, because each normal also reads the heights of
    // its neighbours.
    std::vector<float> heights;
    heights.reserve(wide * zs.size());
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) heights.push_back(base + height_at(c, r));
    }
    // Past the border the nearest line is used, so there the slope is measured over one cell
    // instead of two.
    auto height = [&](int c, int r) {
        c = std::clamp(c, 0, columns);
        r = std::clamp(r, 0, rows);
        return heights[static_cast<std::size_t>(r) * wide + static_cast<std::size_t>(c)];
    };
    auto x_at = [&](int c) { return xs[static_cast<std::size_t>(std::clamp(c, 0, columns))]; };
    auto z_at = [&](int r) { return zs[static_cast<std::size_t>(std::clamp(r, 0, rows))]; };
    // The mesh may already hold other shapes, so the grid's indices start from here.
    const std::uint32_t first = static_cast<std::uint32_t>(mesh_.positions.size());
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            const Vec3 at{x_at(c), height(c, r), z_at(r)};
            if (box_only_) {
                vertex(at, math::up, Vec4(0.0f));
                continue;
            }
            // The normal leans against the slope: heights 1 and 3 two units apart along x give (1
            // - 3) / 2 = -1, away from the rise.
            const Vec3 normal{(height(c - 1, r) - height(c + 1, r)) / (x_at(c + 1) - x_at(c - 1)), 1.0f,
                              (height(c, r - 1) - height(c, r + 1)) / (z_at(r + 1) - z_at(r - 1))};
            vertex(at, glm::normalize(normal), colour_at(c, r));
        }
    }
    if (box_only_) return;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const std::uint32_t a = first + static_cast<std::uint32_t>(static_cast<std::size_t>(r) * wide + c);
            const std::uint32_t b = a + 1, d = a + static_cast<std::uint32_t>(wide), e = d + 1;
            // Alternate the diagonal so slopes do not all crease the same way.
            if ((r + c) % 2 == 0) {
                // This branch splits the cell from a to e, the other from b to d.
                quad(a, b, e, d);
            } else {
                quad(b, e, d, a);
            }
        }
    }
}

void MeshBuilder::surface(int columns, int rows, bool around, const std::function<Vec3(int, int)>& point_at,
                          const std::function<Vec4(int, int)>& colour_at) {
    if (columns < 2 || rows < 2) throw std::invalid_argument("MeshBuilder::surface: fewer than two points a side");
    std::vector<Vec3> points;
    points.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) points.push_back(point_at(c, r));
    }
    auto point = [&](int c, int r) {
        // A closed band wraps, so with 8 columns -1 becomes 7 and 8 becomes 0, and the normals at
        // the seam see their true neighbours. An open surface stops at its border.
        c = around ? (c + columns) % columns : std::clamp(c, 0, columns - 1);
        r = std::clamp(r, 0, rows - 1);
        return points[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)];
    };
    const std::uint32_t first = static_cast<std::uint32_t>(mesh_.positions.size());
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (box_only_) {
                vertex(point(c, r), math::up, Vec4(0.0f));
                continue;
            }
            const Vec3 normal = glm::cross(point(c, r + 1) - point(c, r - 1), point(c + 1, r) - point(c - 1, r));
            vertex(point(c, r), normal, colour_at(c, r));
        }
    }
    if (box_only_) return;
    // A closed band has one more span than an open one, joining the last column to column 0
    // through the remainder below.
    const int spans = around ? columns : columns - 1;
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c < spans; ++c) {
            const auto at = [&](int cc, int rr) {
                return first + static_cast<std::uint32_t>(rr * columns + (cc % columns));
            };
            quad(at(c, r), at(c + 1, r), at(c + 1, r + 1), at(c, r + 1));
        }
    }
}

// The recipe runs twice on different builders, so it should lay the same shapes each time, and
// whatever it refers to must outlive the wait for the second run.
std::shared_ptr<Mesh> mesh_on_first_use(std::function<void(MeshBuilder&)> recipe) {
    MeshBuilder box = MeshBuilder::box_only();
    recipe(box);
    return Mesh::generated_on_first_use(box.bounds(), [recipe = std::move(recipe)] {
        MeshBuilder b;
        recipe(b);
        return std::move(b).data();
    });
}

}  // namespace bc
