#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/media/bounds.h"

namespace bc {

// Triangles in the object's own space, in the game's left-handed frame. Normals and colours
// are per vertex and either empty or as many as the positions.
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec4> colors;
    std::vector<std::uint32_t> indices;  // three per triangle

    // The box around every position; no positions give an empty box at the origin.
    Bounds bounds() const;
};

}  // namespace bc
