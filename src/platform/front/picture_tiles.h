#pragma once

#include <cstdint>
#include <vector>

namespace bc {
class Picture;
}

namespace bc::front {

// A picture cut into square cells, with the runs of neighbouring cells along each row that
// draw alike: see-through throughout (not drawn at all), one colour throughout (drawn as a
// plain rectangle) or anything else (drawn from the texture). A software renderer pays for
// every pixel a picture covers and more for each one it samples, and large pictures such as
// the scope overlay are mostly clear or solid.
struct PictureTiles {
    enum class Kind { Clear, Solid, Mixed };
    struct Run {
        Kind kind = Kind::Mixed;
        // In pixels of the picture, rows from the top; cells at the right and bottom edges
        // may be cut short.
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        std::uint8_t rgba[4] = {0, 0, 0, 0};  // of a Solid run
    };

    std::vector<Run> runs;  // Clear runs left out, in row order
};

// The runs of `picture` with cells of `cell` pixels a side.
PictureTiles tile_picture(const Picture& picture, int cell);

}  // namespace bc::front
