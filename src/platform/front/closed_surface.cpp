/*
 * Decides whether a triangle mesh closes off its inside and, if it does, which way its triangles
 * face. Corners are merged by position, the directed edges of the triangles are counted while
 * their corners are joined into parts, and the sign of each part's volume then gives its facing. A
 * mesh that fails a step is reported as Open.
 */
#include "platform/front/closed_surface.h"

#include <cstring>
#include <map>
#include <unordered_map>
#include <utility>

namespace bc::front {

namespace {

struct PositionHash {
    std::size_t operator()(const Vec3& p) const {
        std::uint32_t bits[3];
        std::memcpy(bits, &p, sizeof bits);
        return (std::size_t{bits[0]} * 73856093u) ^ (std::size_t{bits[1]} * 19349663u) ^ (std::size_t{bits[2]} * 83492791u);
    }
};

// One id per distinct position, so copies of a corner count as one.
std::vector<std::uint32_t> welded(const std::vector<Vec3>& positions) {
    std::unordered_map<Vec3, std::uint32_t, PositionHash> ids;
    std::vector<std::uint32_t> out;
    out.reserve(positions.size());
    // The size is read before the insertion, so a new position takes the next id and a repeated
    // one keeps its first: A, B, A gives 0, 1, 0.
    for (const Vec3& p : positions) out.push_back(ids.emplace(p, static_cast<std::uint32_t>(ids.size())).first->second);
    return out;
}

// Groups of corners joined by triangles.
class Parts {
public:
    explicit Parts(std::size_t count) : parent_(count) {
        for (std::size_t i = 0; i < count; ++i) parent_[i] = static_cast<std::uint32_t>(i);
    }
    std::uint32_t find(std::uint32_t i) {
        while (parent_[i] != i) i = parent_[i] = parent_[parent_[i]];
        return i;
    }
    void join(std::uint32_t a, std::uint32_t b) { parent_[find(a)] = find(b); }

private:
    std::vector<std::uint32_t> parent_;
};

}  // namespace

SurfaceFacing closed_surface_facing(const std::vector<Vec3>& positions, const std::vector<std::uint32_t>& indices) {
    const std::vector<std::uint32_t> id = welded(positions);
    // Each directed edge must come once, and its reverse once.
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
    Parts parts(positions.size());
    std::vector<std::size_t> kept;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t i[3] = {indices[t], indices[t + 1], indices[t + 2]};
        if (i[0] >= positions.size() || i[1] >= positions.size() || i[2] >= positions.size()) return SurfaceFacing::Open;
        const std::uint32_t w[3] = {id[i[0]], id[i[1]], id[i[2]]};
        if (w[0] == w[1] || w[1] == w[2] || w[2] == w[0]) continue;
        for (int k = 0; k < 3; ++k) ++edges[{w[k], w[(k + 1) % 3]}];
        parts.join(w[0], w[1]);
        parts.join(w[1], w[2]);
        kept.push_back(t);
    }
    if (edges.empty()) return SurfaceFacing::Open;
    for (const auto& [edge, count] : edges) {
        const auto reverse = edges.find({edge.second, edge.first});
        // A missing reverse means a border; a count of 2 means two triangles run the edge the same
        // way.
        if (count != 1 || reverse == edges.end() || reverse->second != 1) return SurfaceFacing::Open;
    }
    // Each closed part has one facing; the parts must agree for the mesh to have one.
    std::unordered_map<std::uint32_t, double> volumes;
    for (const std::size_t t : kept) {
        const glm::dvec3 a(positions[indices[t]]), b(positions[indices[t + 1]]), c(positions[indices[t + 2]]);
        // This is six times the signed volume between the origin and the triangle. Over a closed
        // part the sum does not depend on where the origin lies, and it is positive when the
        // triangles face outwards.
        volumes[parts.find(id[indices[t]])] += glm::dot(a, glm::cross(b, c));
    }
    int outward = 0;
    int inward = 0;
    for (const auto& [part, volume] : volumes) {
        if (volume > 0.0) ++outward;
        if (volume < 0.0) ++inward;
    }
    // A part of exactly zero volume is in neither count, so the sum falls short and the mesh is
    // Open.
    if (outward + inward != static_cast<int>(volumes.size()) || (outward > 0 && inward > 0)) return SurfaceFacing::Open;
    return outward > 0 ? SurfaceFacing::Outward : SurfaceFacing::Inward;
}

}  // namespace bc::front
