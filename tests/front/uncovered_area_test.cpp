#include "platform/front/uncovered_area.h"

#include <gtest/gtest.h>

namespace bc::front {
namespace {

const PixelRect screen{0, 0, 1280, 720};

TEST(UncoveredAreaTest, TrimsBySidesThatSpanTheScreen) {
    struct Case {
        const char* what;
        std::vector<PixelRect> opaque;
        PixelRect visible;
    };
    const std::vector<Case> cases = {
        {"nothing over the view", {}, screen},
        {"a panel in the middle hides no edge", {{100, 100, 300, 200}}, screen},
        {"a left bar", {{0, 0, 280, 720}}, {280, 0, 1000, 720}},
        {"a right bar reaching past the screen", {{1000, -50, 900, 900}}, {0, 0, 1000, 720}},
        {"a top bar", {{0, 600, 1280, 120}}, {0, 0, 1280, 600}},
        {"a bottom bar not quite across leaves the screen", {{1, 0, 1279, 100}}, screen},
        // The scope's masks: four rects reaching far beyond the screen around a square lens.
        {"scope masks", {{-4000, 720, 9280, 4000}, {-4000, -4000, 9280, 4000}, {-4000, -4000, 4280, 8720},
                          {1000, -4000, 4280, 8720}},
         {280, 0, 720, 720}},
        {"a full-screen backdrop", {{0, 0, 1280, 720}}, {}},
        {"empty rectangles are ignored", {{0, 0, 0, 720}, {0, 0, 1280, 0}}, screen},
    };
    for (const Case& c : cases) EXPECT_EQ(uncovered_area(screen, c.opaque), c.visible) << c.what;
}

TEST(UncoveredAreaTest, ATrimCanLetAnotherRectangleSpanWhatIsLeft) {
    // The top bar spans only once the side bars have trimmed the screen to its width, and it
    // comes first in the list.
    const std::vector<PixelRect> opaque = {{100, 600, 1080, 120}, {0, 0, 100, 720}, {1180, 0, 100, 720}};
    EXPECT_EQ(uncovered_area(screen, opaque), (PixelRect{100, 0, 1080, 600}));
}

TEST(UncoveredAreaTest, BarsThatMeetLeaveNothing) {
    const std::vector<PixelRect> opaque = {{0, 0, 700, 720}, {600, 0, 680, 720}};
    EXPECT_TRUE(uncovered_area(screen, opaque).empty());
}

}  // namespace
}  // namespace bc::front
