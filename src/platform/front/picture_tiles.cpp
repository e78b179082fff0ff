/*
 * Cuts a picture into a grid of square cells, trimmed at the right and bottom edges, and joins
 * neighbours that draw alike into horizontal runs. Fully transparent cells yield no run, so they
 * cost nothing to draw. Runs come out row by row from the top, left to right, and never span two
 * rows of cells.
 */
#include "platform/front/picture_tiles.h"

#include <algorithm>
#include <cstring>

#include "platform/ui/picture.h"

namespace bc::front {

namespace {

struct Cell {
    PictureTiles::Kind kind;
    std::uint8_t rgba[4];
};

// The rectangle excludes x1 and y1 and must hold at least one pixel, as the first is read up front
// for comparison.
Cell classify(const Picture& picture, int x0, int y0, int x1, int y1) {
    const std::uint8_t* pixels = picture.rgba().data();
    const auto at = [&](int x, int y) {
        return pixels + (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width()) + static_cast<std::size_t>(x)) * 4;
    };
    Cell cell{PictureTiles::Kind::Clear, {0, 0, 0, 0}};
    std::memcpy(cell.rgba, at(x0, y0), 4);
    bool clear = true;
    bool solid = true;
    for (int y = y0; y < y1 && (clear || solid); ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = at(x, y);
            clear = clear && p[3] == 0;
            solid = solid && std::memcmp(p, cell.rgba, 4) == 0;
        }
    }
    // Clear is tested first, since a uniform transparent cell is solid too.
    cell.kind = clear ? PictureTiles::Kind::Clear : solid ? PictureTiles::Kind::Solid : PictureTiles::Kind::Mixed;
    return cell;
}

// Mixed cells match whatever their pixels, so their stored colour is ignored.
bool draws_alike(const Cell& a, const Cell& b) {
    return a.kind == b.kind && (a.kind != PictureTiles::Kind::Solid || std::memcmp(a.rgba, b.rgba, 4) == 0);
}

}  // namespace

PictureTiles tile_picture(const Picture& picture, int cell) {
    PictureTiles tiles;
    // A cell size of zero or less would keep the loops from advancing.
    cell = std::max(cell, 1);
    for (int y = 0; y < picture.height(); y += cell) {
        const int bottom = std::min(y + cell, picture.height());
        PictureTiles::Run run;
        Cell run_cell{};
        bool open = false;
        const auto close = [&] {
            if (open && run_cell.kind != PictureTiles::Kind::Clear) tiles.runs.push_back(run);
            open = false;
        };
        for (int x = 0; x < picture.width(); x += cell) {
            const int right = std::min(x + cell, picture.width());
            const Cell c = classify(picture, x, y, right, bottom);
            if (open && draws_alike(c, run_cell)) {
                // With width 10 and cell 4, three matching cells grow one run from 4 to 8 to 10.
                run.w = right - run.x;
                continue;
            }
            close();
            run = {c.kind, x, y, right - x, bottom - y, {c.rgba[0], c.rgba[1], c.rgba[2], c.rgba[3]}};
            run_cell = c;
            open = true;
        }
        close();
    }
    return tiles;
}

}  // namespace bc::front
