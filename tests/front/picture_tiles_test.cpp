#include "platform/front/picture_tiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/ui/picture.h"

namespace bc::front {
namespace {

using Kind = PictureTiles::Kind;
using Rgba = std::array<std::uint8_t, 4>;

// A picture of `cells` x `cells` cells of 4 pixels, each painted by `paint(cell x, cell y, pixel x, pixel y)`.
template <class Paint>
Picture painted(int width, int height, Paint paint) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba p = paint(x, y);
            rgba.insert(rgba.end(), p.begin(), p.end());
        }
    }
    return Picture(width, height, std::move(rgba));
}

constexpr Rgba clear{0, 0, 0, 0};
constexpr Rgba black{0, 0, 0, 255};

TEST(PictureTilesTest, ClearCellsAreLeftOutAndAlikeNeighboursJoin) {
    // 3 x 2 cells of 4 pixels: top row black, black, clear; bottom row clear, a dot, clear.
    const Picture picture = painted(12, 8, [](int x, int y) {
        if (y < 4) return x < 8 ? black : clear;
        return (x == 5 && y == 6) ? Rgba{200, 10, 10, 255} : clear;
    });
    const PictureTiles tiles = tile_picture(picture, 4);
    ASSERT_EQ(tiles.runs.size(), 2u);
    const PictureTiles::Run& bar = tiles.runs[0];
    EXPECT_EQ(bar.kind, Kind::Solid);
    EXPECT_EQ((std::array{bar.x, bar.y, bar.w, bar.h}), (std::array{0, 0, 8, 4}));
    EXPECT_EQ((Rgba{bar.rgba[0], bar.rgba[1], bar.rgba[2], bar.rgba[3]}), black);
    const PictureTiles::Run& dot = tiles.runs[1];
    EXPECT_EQ(dot.kind, Kind::Mixed);
    EXPECT_EQ((std::array{dot.x, dot.y, dot.w, dot.h}), (std::array{4, 4, 4, 4}));
}

TEST(PictureTilesTest, SolidCellsOfOtherColoursStaySeparate) {
    const Picture picture = painted(8, 4, [](int x, int) { return x < 4 ? black : Rgba{255, 255, 255, 255}; });
    const PictureTiles tiles = tile_picture(picture, 4);
    ASSERT_EQ(tiles.runs.size(), 2u);
    EXPECT_EQ(tiles.runs[0].kind, Kind::Solid);
    EXPECT_EQ(tiles.runs[1].kind, Kind::Solid);
    EXPECT_EQ(tiles.runs[1].rgba[0], 255);
}

TEST(PictureTilesTest, EdgeCellsAreCutToThePicture) {
    // 10 x 6 pixels in cells of 4: the last column and row of cells are cut short, and every
    // pixel is in exactly one run.
    const Picture picture = painted(10, 6, [](int x, int y) { return Rgba{static_cast<std::uint8_t>(x * 20), 0,
                                                                          static_cast<std::uint8_t>(y * 30), 255}; });
    const PictureTiles tiles = tile_picture(picture, 4);
    int covered = 0;
    for (const PictureTiles::Run& run : tiles.runs) {
        EXPECT_EQ(run.kind, Kind::Mixed);
        EXPECT_LE(run.x + run.w, 10);
        EXPECT_LE(run.y + run.h, 6);
        covered += run.w * run.h;
    }
    EXPECT_EQ(covered, 60);
    ASSERT_EQ(tiles.runs.size(), 2u);
    EXPECT_EQ(tiles.runs[1].h, 2);
}

TEST(PictureTilesTest, AFullyClearPictureDrawsNothing) {
    EXPECT_TRUE(tile_picture(painted(64, 64, [](int, int) { return clear; }), 32).runs.empty());
}

}  // namespace
}  // namespace bc::front
