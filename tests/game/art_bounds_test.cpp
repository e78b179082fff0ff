#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "content/island_art.h"
#include "content/level_data.h"
#include "content/range_art.h"
#include "platform/engine/random.h"
#include "platform/media/renderer.h"
#include "support/test_world.h"

namespace bc {
namespace {

// Far more than the art of any shipped level, far less than what unbounded values would build.
constexpr std::size_t vertex_budget = 200000;

// Art built from values no level file may hold, as a caller that skipped the level checks
// would pass them, stays within a fixed size.
TEST(ArtBounds, RangeArtBlockersAndIslandsStayBoundedWhateverTheValues) {
    constexpr float huge = 1e6f;
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    LevelRecord level;
    level.boards = {{Vec3(0.0f, 1.5f, huge), Vec3(0.0f), 0.6f},
                    {Vec3(huge, 1.5f, 30.0f), Vec3(0.0f), huge},
                    {Vec3(-inf, nan, inf), Vec3(0.0f), nan}};
    test::TestWorld t;
    t.build([&](World& w) { add_range_art(w, w.create("level"), level); });
    std::size_t total = 0;
    for (const Renderer* r : t.world().find_all<Renderer>()) {
        ASSERT_TRUE(r->mesh);
        EXPECT_LE(r->mesh->data().positions.size(), vertex_budget) << r->object().name();
        total += r->mesh->data().positions.size();
    }
    EXPECT_GT(total, 0u);
    for (const char* kind : {"wall", "building_blocker", "blocker"}) {
        for (const Vec3& size : {Vec3(huge), Vec3(inf, huge, 1.0f), Vec3(nan)}) {
            EXPECT_LE(blocker_mesh(kind, size)->data().positions.size(), vertex_budget) << kind;
        }
    }
    Random random(3);
    IslandShape shape;
    shape.cells = std::numeric_limits<int>::max();
    EXPECT_LE(island_terrain(random, shape)->data().positions.size(), 513u * 513u);
}

}  // namespace
}  // namespace bc
