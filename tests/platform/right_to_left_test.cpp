#include <gtest/gtest.h>

#include "platform/services/right_to_left.h"

namespace bc {
namespace {

TEST(RightToLeft, ArabicIsJoinedIntoPresentationFormsAndDrawnFromTheRight) {
    const struct {
        const char* logical;
        const char* visual;
    } cases[] = {
        // meem reh hah beh alef: initial, final, initial, medial, final; drawn last letter first.
        {"\u0645\u0631\u062D\u0628\u0627", "\uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
        // lam then alef is one ligature.
        {"\u0644\u0627", "\uFEFB"},
        // a lone letter keeps its isolated form.
        {"\u0628", "\uFE8F"},
        // digits keep their own order inside the right-to-left line.
        {"\u0628 12", "12 \uFE8F"},
        {"Play", "Play"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(shape_right_to_left(c.logical), c.visual) << c.logical;
}

}  // namespace
}  // namespace bc
