/*
 * Checks that the start-up scene's loading bar paces the change to the main menu, which must open
 * once the bar is full and not before. The fixture registers both scenes, loads the start-up one
 * and keeps a pointer to the bar's image, whose fill the tests read between timed steps. The last
 * test builds the bar's component alone in a bare world, where nothing can open a menu.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "ads/fake_loading.h"
#include "content/level_data.h"
#include "content/main_menu_scene.h"
#include "content/startup_scene.h"
#include "platform/services/ad_mediation.h"
#include "platform/ui/image.h"
#include "support/test_world.h"

namespace bc {
namespace {

using test::TestWorld;

class LoadingBar : public ::testing::Test {
protected:
    void SetUp() override {
        t.world().set_service(&ads);
        register_startup_scene(t.world());
        register_main_menu_scene(t.world(), load_level_data(default_level_file()));
        // A returning player: the consent question was answered, so the bar starts at once.
        ads.set_user_consent(true);
        t.world().load_scene_now("startup");
        bar = t.world().find("loading_bar")->get<Image>();
    }

    bool on_menu() { return t.world().scene_name() == "main_menu"; }

    TestWorld t;
    // Built from the store of `t`, so it has to stay declared after it: members are constructed in
    // declaration order.
    AdMediation ads{t.store()};
    Image* bar = nullptr;
};

// The start-up scene's bar takes one second.
TEST_F(LoadingBar, FillsOverItsTimeWhileTheLoadedMenuWaitsThenOpensIt) {
    EXPECT_EQ(bar->fill_method, FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(bar->fill_amount(), 0.0f);

    t.step_seconds(0.5f);
    EXPECT_NEAR(bar->fill_amount(), 0.5f, 0.02f);
    t.step_seconds(0.45f);
    EXPECT_NEAR(bar->fill_amount(), 0.95f, 0.02f);
    EXPECT_FALSE(on_menu()) << "the menu loaded in the background must wait for the bar";

    t.step_seconds(0.1f);
    EXPECT_TRUE(on_menu());
}

TEST_F(LoadingBar, ShownAgainItRestartsOverItsFullTime) {
    Object& panel = *t.world().find("loading_panel");
    t.step_seconds(0.4f);
    panel.set_active(false);
    t.step_seconds(0.2f);
    panel.set_active(true);
    EXPECT_FLOAT_EQ(bar->fill_amount(), 0.0f);

    // Neither the 0.4 s before hiding nor the 0.2 s hidden counts. Had the first 0.4 s been kept,
    // the bar would be at 1.35 s here and the menu already open.
    t.step_seconds(0.95f);
    EXPECT_FALSE(on_menu());
    EXPECT_NEAR(bar->fill_amount(), 0.95f, 0.02f);
    t.step_seconds(0.1f);
    EXPECT_TRUE(on_menu());
}

TEST(LoadingBarAlone, WithoutAStartUpControllerItStopsAndSaysSo) {
    TestWorld t;
    fake_loading* loading = nullptr;
    t.build([&](World& w) {
        Object& o = w.create("bar");
        loading = &o.add<fake_loading>();
        loading->timeToLoad = 0.5f;
        loading->buttonToLoad = o.add<Image>().ref<Image>();
    });
    // 0.6 s is past the 0.5 s set above, so the bar has filled and stopped itself by clearing
    // canRun.
    t.step_seconds(0.6f);
    EXPECT_FALSE(loading->canRun);
    EXPECT_FLOAT_EQ(loading->buttonToLoad->fill_amount(), 1.0f);
    EXPECT_EQ(t.log().count("fake_loading: no start-up controller"), 1);
}

}  // namespace
}  // namespace bc
