#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/math.h"

namespace bc::front {

// Which way the triangles of a mesh face when together they close off their insides.
enum class SurfaceFacing {
    Open,     // some edge does not join exactly two triangles running it in opposite directions
    Outward,  // closed, and each (b - a) x (c - a) points out of it
    Inward,   // closed, and each points into it
};

// Tells whether the triangles (three indices each) close off their insides, matching corners
// by position, so faces that keep their own copies of shared corners still join. Triangles of
// no area are left out. A closed surface seen from outside hides its back faces, so they need
// not be drawn.
SurfaceFacing closed_surface_facing(const std::vector<Vec3>& positions, const std::vector<std::uint32_t>& indices);

}  // namespace bc::front
