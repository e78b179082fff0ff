#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "content/hud_pictures.h"
#include "content/scope_picture.h"
#include "core/InGameGUI.h"
#include "platform/input/device.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "weapon/Gun.h"
#include "weapon/wind_display.h"
#include "mission_fixture.h"

namespace bc {
namespace {

// One pixel of a picture as four bytes.
struct Rgba {
    int r, g, b, a;
};

Rgba pixel(const Picture& p, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width()) + static_cast<std::size_t>(x)) *
                          4;
    const auto& d = p.rgba();
    return {d[i], d[i + 1], d[i + 2], d[i + 3]};
}

TEST(ScopePicture, IsOpaqueBlackBeyondARoundLensAndClearInsideIt) {
    const int n = 256;
    const auto scope = make_scope_picture(n);
    ASSERT_EQ(scope->width(), n);
    ASSERT_EQ(scope->height(), n);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {n - 1, 0}, {0, n - 1}, {n - 1, n - 1}}) {
        const Rgba c = pixel(*scope, x, y);
        EXPECT_EQ(c.a, 255) << x << "," << y;
        EXPECT_EQ(c.r + c.g + c.b, 0) << x << "," << y;
    }
    // Off the reticle lines, inside the lens, the view shows through.
    EXPECT_EQ(pixel(*scope, n / 2 + n / 5, n / 2 + n / 6).a, 0);
    EXPECT_EQ(pixel(*scope, n / 2 - n / 7, n / 2 - n / 5).a, 0);

    // Round: along every direction the picture turns opaque at the same distance from the
    // centre, give or take the antialiased edge.
    const float half = n / 2.0f;
    for (int step = 0; step < 16; ++step) {
        const float angle = static_cast<float>(step) * 0.3927f + 0.2f;  // off the reticle lines
        int first_opaque = -1;
        for (int r = 0; r < n; ++r) {
            const int x = static_cast<int>(half + std::cos(angle) * static_cast<float>(r));
            const int y = static_cast<int>(half + std::sin(angle) * static_cast<float>(r));
            if (x < 0 || y < 0 || x >= n || y >= n) break;
            if (pixel(*scope, x, y).a == 255) {
                first_opaque = r;
                break;
            }
        }
        EXPECT_NEAR(first_opaque, scope_shape::lens_radius * half, 2.5f) << "angle " << angle;
    }
}

TEST(ScopePicture, DrawsADarkCrossHairWithMilDotsThroughTheCentre) {
    const int n = 512;
    const auto scope = make_scope_picture(n);
    const int c = n / 2;
    // The lines run through the centre along both axes and are dark.
    for (const int along : {c / 8, c / 3, c / 2}) {
        const std::vector<std::pair<int, int>> on_lines = {{c + along, c}, {c - along, c}, {c, c + along}, {c, c - along}};
        for (const auto& [x, y] : on_lines) {
            const Rgba p = pixel(*scope, x, y);
            EXPECT_GT(p.a, 128) << x << "," << y;
            EXPECT_LT(p.r, 40) << x << "," << y;
        }
    }
    // Thin near the centre: a few pixels off the line it is clear again.
    EXPECT_EQ(pixel(*scope, c + c / 4 + 3, c + 6).a, 0);
    // A mil-dot stands out of the line where a plain line would already be clear.
    const int dot = c + static_cast<int>(scope_shape::dot_spacing * static_cast<float>(c));
    EXPECT_GT(pixel(*scope, dot, c + 1).a, 128);
    EXPECT_EQ(pixel(*scope, dot + (dot - c) / 2, c + 1).a, 0) << "between two dots the line is thin";
    // Towards the edge the lines thicken into posts.
    const int post = c + static_cast<int>((scope_shape::post_start + 0.1f) * static_cast<float>(c));
    EXPECT_GT(pixel(*scope, post, c + 1).a, 128);
    EXPECT_EQ(pixel(*scope, post - c / 5, c + 1).a, 0) << "inside the posts the line is thin";
}

TEST(HudPictures, CrossHairHitMarkerAndArrowAreLightShapesOnClear) {
    const auto cross = make_crosshair_picture(64);
    EXPECT_EQ(pixel(*cross, 0, 0).a, 0);
    EXPECT_EQ(pixel(*cross, 32 + 3, 32 + 3).a, 0) << "a gap between the arms";
    const Rgba arm = pixel(*cross, 32 + 16, 32);
    EXPECT_EQ(arm.a, 255);
    EXPECT_GT(arm.r, 200);

    const auto marker = make_hit_marker_picture(64);
    EXPECT_EQ(pixel(*marker, 32 + 4, 32 + 4).a, 0) << "a clear centre over the hole";
    EXPECT_EQ(pixel(*marker, 32 + 16, 32).a, 0) << "nothing along the axes";
    const Rgba diagonal = pixel(*marker, 32 + 14, 32 - 14);
    EXPECT_EQ(diagonal.a, 255);
    EXPECT_GT(diagonal.r, 200);

    const auto arrow = make_wind_arrow_picture(64);
    EXPECT_GT(pixel(*arrow, 32 + 20, 32).r, 200) << "the head points right";
    EXPECT_EQ(pixel(*arrow, 32 + 20, 32 + 14).a, 0);
    EXPECT_EQ(pixel(*arrow, 32 - 20, 32 + 14).a, 0);
}

// One picture of each shape and size serves the run, so a menu of many locked levels paints
// its padlock once; another size or the muted speaker is a picture of its own.
TEST(HudPictures, EachShapeAndSizeIsOnePictureForTheRun) {
    EXPECT_EQ(make_lock_picture(72), make_lock_picture(72));
    EXPECT_EQ(make_star_picture(40), make_star_picture(40));
    EXPECT_NE(make_lock_picture(72), make_lock_picture(96));
    EXPECT_NE(make_speaker_picture(false), make_speaker_picture(true));
    EXPECT_NE(make_star_picture(40)->name(), make_lock_picture(40)->name());
    EXPECT_EQ(make_lock_picture(4)->width(), 8) << "the smallest size still holds";
}

// The mission scene of level 1 as it is played, for what the player sees.
class Hud : public mission_test::ShippedLevelOne {
protected:
    void prepare() override { Gun::Zooming = false; }

    Rect rect_of(const std::string& name) { return t.named(name).get<Widget>()->world_rect(); }
    // Where in the drawing order a widget comes: later ones draw over earlier ones.
    int draw_index(const std::string& name) {
        const auto placed = t.ui().layout();
        for (std::size_t i = 0; i < placed.size(); ++i) {
            if (&placed[i].widget->object() == &t.named(name)) return static_cast<int>(i);
        }
        return -1;
    }
    void start() {
        ASSERT_TRUE(t.press("tap_to_start"));
        t.step(3);
    }
};

// Inside the window, which shows more than the design space when its shape differs.
bool inside_window(World& world, const Rect& r) {
    const Vec2 spare = world.system<Ui>().spare_design_margin();
    return r.w > 0 && r.h > 0 && r.x >= -spare.x && r.y >= -spare.y && r.x + r.w <= 1280 + spare.x &&
           r.y + r.h <= 800 + spare.y;
}

TEST_F(Hud, TheStartPanelShowsTheBriefingAndItsStartButton) {
    EXPECT_TRUE(t.named("start_panel").active_in_hierarchy());
    EXPECT_TRUE(t.named("tap_to_start").active_in_hierarchy());
    const Rect panel = rect_of("start_panel");
    EXPECT_TRUE(inside_window(t.world(), panel));
    const Rect button = rect_of("tap_to_start");
    EXPECT_EQ(button.intersection(panel), button) << "the start button lies on the panel";
    EXPECT_EQ(t.named("level_show_text").get<Text>()->text, "1");
}

TEST_F(Hud, EveryReadOutAndButtonIsShownInsideTheScreenWithoutOverlapping) {
    start();
    InGameGUI& gui = *t.world().find_with_tag("ingamegui")->get<InGameGUI>();
    EXPECT_EQ(gui.score_reqscore_text->text, "0/15");
    const std::vector<std::string> shown = {"score_reqscore_text", "remain_bullets_text", "add_bullets_text",
                                            "health_value_count", "time_remain_text", "air_strike_count",
                                            "medi_kit_count", "shoot_btn", "zoom_btn", "non_zoom_panel"};
    std::vector<Rect> rects;
    for (const std::string& name : shown) {
        SCOPED_TRACE(name);
        Object& o = t.named(name);
        EXPECT_TRUE(o.active_in_hierarchy());
        EXPECT_GE(draw_index(name), 0) << "drawn";
        rects.push_back(rect_of(name));
        EXPECT_TRUE(inside_window(t.world(), rects.back()));
        if (const Text* text = o.get<Text>()) {
            EXPECT_GE(text->font_size, 24) << "readable at phone size";
        }
    }
    for (std::size_t i = 0; i < rects.size(); ++i) {
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const Rect overlap = rects[i].intersection(rects[j]);
            EXPECT_TRUE(overlap.w == 0 || overlap.h == 0) << shown[i] << " overlaps " << shown[j];
        }
    }
    // The cross-hair marks the centre of the screen, where the shot goes.
    const Rect cross = rect_of("non_zoom_panel");
    EXPECT_FLOAT_EQ(cross.x + cross.w / 2, 640.0f);
    EXPECT_FLOAT_EQ(cross.y + cross.h / 2, 400.0f);
    EXPECT_TRUE(t.named("non_zoom_panel").get<Image>()->picture);
}

TEST_F(Hud, TheScopeCoversEveryWindowShapeInBlackAndLeavesTheControlsOnTop) {
    start();
    ASSERT_TRUE(t.press("zoom_btn"));
    t.step();
    ASSERT_TRUE(Gun::Zooming);
    Object& scope = t.named("zoom_panel");
    EXPECT_TRUE(scope.active_in_hierarchy());
    EXPECT_FALSE(t.named("non_zoom_panel").active_in_hierarchy());

    const Rect lens = rect_of("zoom_panel");
    EXPECT_FLOAT_EQ(lens.w, lens.h) << "a square lens picture stays round";
    EXPECT_FLOAT_EQ(lens.x + lens.w / 2, 640.0f);
    EXPECT_FLOAT_EQ(lens.y + lens.h / 2, 400.0f);
    ASSERT_TRUE(scope.get<Image>()->picture);

    // Sample points over a far larger area than any window shows: each is on the lens or on
    // an opaque black mask, whatever the window's shape adds around the design space.
    std::vector<Rect> black;
    for (const auto* child : scope.transform().children()) {
        const Image* mask = child->get<Image>();
        if (mask && !mask->picture && mask->colour == Colour(0, 0, 0, 1)) black.push_back(mask->world_rect());
    }
    for (float x = -1500; x <= 2780; x += 37) {
        for (float y = -1500; y <= 2300; y += 41) {
            bool covered = lens.contains({x, y});
            for (const Rect& r : black) covered = covered || r.contains({x, y});
            ASSERT_TRUE(covered) << "uncovered at " << x << "," << y;
        }
    }

    // The read-outs and buttons draw over the scope, and the slider sits clear of the buttons.
    for (const char* name : {"shoot_btn", "zoom_btn", "score_reqscore_text", "time_remain_text"}) {
        EXPECT_GT(draw_index(name), draw_index("zoom_panel")) << name;
    }
    const Rect slider = rect_of("zoom_slider");
    EXPECT_TRUE(inside_window(t.world(), slider));
    for (const char* name : {"shoot_btn", "zoom_btn", "score_reqscore_text", "health_value_count"}) {
        const Rect overlap = slider.intersection(rect_of(name));
        EXPECT_TRUE(overlap.w == 0 || overlap.h == 0) << "slider overlaps " << name;
    }
    EXPECT_EQ(slider.intersection(lens).w, 0.0f) << "the slider lies on the black beside the lens";
}

TEST_F(Hud, TheWindPanelTurnsItsArrowToTheWind) {
    start();
    Object& panel = t.named("wind_display");
    wind_display& display = *panel.get<wind_display>();
    display.show_wind({0.0f, 1.0f, 0.0f}, 34.6f);
    EXPECT_TRUE(panel.active_in_hierarchy());
    EXPECT_EQ(t.named("wind_strength").get<Text>()->text, "Wind 35");
    const Image& arrow = *display.arrow;
    EXPECT_TRUE(arrow.picture);
    EXPECT_NEAR(arrow.object().transform().local_euler_angles().z, 90.0f, 1e-3f);
    EXPECT_TRUE(inside_window(t.world(), panel.get<Widget>()->world_rect()));
    const Rect overlap = panel.get<Widget>()->world_rect().intersection(rect_of("zoom_btn"));
    EXPECT_TRUE(overlap.w == 0 || overlap.h == 0);
}

// The window's edges around a widget, in design units: left, top, right, bottom gaps.
struct Gaps {
    float left, top, right, bottom;
};

// Whatever the window's shape, the read-outs keep to the left edge, the fire button to the
// bottom-right corner and the scope button to the right edge, at the same distances; the
// results panel stays in the middle.
TEST_F(Hud, PanelsKeepToTheWindowsEdgesAtAnyShape) {
    start();
    Device& device = t.world().system<Device>();
    const auto gaps = [&](const std::string& name) {
        const Rect r = rect_of(name);
        const Vec2 spare = t.ui().spare_design_margin();
        return Gaps{r.x + spare.x, r.y + spare.y, 1280 + spare.x - (r.x + r.w), 800 + spare.y - (r.y + r.h)};
    };
    std::vector<std::pair<int, int>> sizes = {{1280, 800}, {1280, 720}, {1024, 768}, {1920, 800}};
    const auto reference = [&] {
        device.screen_width = sizes[0].first;
        device.screen_height = sizes[0].second;
        return std::vector<Gaps>{gaps("shoot_btn"), gaps("zoom_btn"), gaps("score_reqscore_text"), gaps("pause_btn")};
    }();
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        device.screen_width = width;
        device.screen_height = height;
        const Vec2 spare = t.ui().spare_design_margin();
        const Gaps fire = gaps("shoot_btn");
        EXPECT_NEAR(fire.right, reference[0].right, 0.5f);
        EXPECT_NEAR(fire.bottom, reference[0].bottom, 0.5f);
        EXPECT_LT(fire.right, 60.0f) << "the fire button stays near the right edge";
        EXPECT_NEAR(gaps("zoom_btn").right, reference[1].right, 0.5f);
        const Gaps score = gaps("score_reqscore_text");
        EXPECT_NEAR(score.left, reference[2].left, 0.5f);
        EXPECT_NEAR(score.top, reference[2].top, 0.5f);
        EXPECT_NEAR(gaps("pause_btn").top, reference[3].top, 0.5f);
        const Rect results = rect_of("level_success_panel");
        EXPECT_NEAR(results.x + results.w / 2, 640.0f, 0.5f) << spare.x;
    }
}

}  // namespace
}  // namespace bc
