#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/hint_mover.h"
#include "combat/ingame_tutorial.h"
#include "combat/tut_manager.h"
#include "content/tutorial_panels.h"
#include "core/GameManager.h"
#include "mission_fixture.h"
#include "support/test_world.h"

namespace bc {
namespace {

// Object names in the order the tutorial shows them. They are looked up exactly as spelled, and
// shown() reports in this order.
const char* const panels[] = {"bullets_point", "total_bullets",    "remaning_time", "score", "wind_parameters",
                              "auto_golden_shot", "stablizer", "zoom_pan",     "aim",   "shoot"};

// Level 1 in the real mission scene, started by its tap, for a player who never finished the
// tutorial (a fresh data directory).
class Tutorial : public mission_test::ShippedLevelOne {
protected:
    // A failed ASSERT_TRUE leaves only this helper, not the test that called it.
    void start() {
        ASSERT_TRUE(t.press("tap_to_start"));
        t.step();
    }
    // The tutorial panels on screen.
    std::vector<std::string> shown() {
        std::vector<std::string> out;
        for (const char* name : panels) {
            // A panel under a hidden parent counts as not shown, even if its own flag is set.
            if (t.named(name).active_in_hierarchy()) out.emplace_back(name);
        }
        return out;
    }
};

using Shown = std::vector<std::string>;

TEST_F(Tutorial, EveryWayThroughThePanelsEndsItAndTheNextMissionShowsNone) {
    const struct {
        const char* name;
        std::vector<std::pair<const char*, const char*>> presses;  // button, the panel shown after it
    } ways[] = {
        {"every panel",
         {{"next_btn", "total_bullets"}, {"next_btn", "remaning_time"}, {"next_btn", "score"},
          {"next_btn", "wind_parameters"}, {"next_btn", "auto_golden_shot"}, {"next_btn", "stablizer"},
          {"next_btn", "zoom_pan"}, {"next_btn", "aim"}, {"next_btn", "shoot"}, {"done_btn", nullptr}}},
        {"skipping the aim",
         {{"next_btn", "total_bullets"}, {"next_btn", "remaning_time"}, {"next_btn", "score"},
          {"next_btn", "wind_parameters"}, {"next_btn", "auto_golden_shot"}, {"next_btn", "stablizer"},
          {"next_btn", "zoom_pan"}, {"skip_btn", "shoot"}, {"done_btn", nullptr}}},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // The way before this one ended by storing 1, which would keep the panels away.
        t.store().set_int("tutorial", 0);
        t.world().load_scene_now("1");
        t.step(2);
        EXPECT_EQ(shown(), Shown{}) << "nothing before the start tap";
        start();
        EXPECT_EQ(shown(), Shown{"bullets_point"});
        for (const auto& [button, then] : way.presses) {
            SCOPED_TRACE(button);
            ASSERT_TRUE(t.press(button));
            t.step();
            EXPECT_EQ(shown(), then ? Shown{then} : Shown{});
        }
        // Both ways finish through done_btn, which stores 1. skip_btn only jumps from zoom_pan
        // past aim to shoot.
        EXPECT_EQ(t.store().get_int("tutorial"), 1);

        t.world().load_scene_now("1");
        t.step(2);
        start();
        EXPECT_EQ(shown(), Shown{}) << "the next mission";
    }
}

TEST_F(Tutorial, TheAimStepFromTheStabiliserFollowsItsOwnBranch) {
    start();
    Object& tutorial = t.named("ingame_tutorial");
    // Sends the steps directly instead of pressing buttons, six of them from bullets_point to
    // stablizer. The panel changes while the message is handled, so no frame is stepped.
    for (const char* step : {"total_bullets_tut", "time_tut", "score_tut", "wind_tut", "auto", "stablizer_tut"}) {
        t.world().send_message(tutorial, Msg(step));
    }
    EXPECT_EQ(shown(), Shown{"stablizer"});
    // From stablizer this goes straight to aim, leaving out zoom_pan, which next_btn would show.
    t.world().send_message(tutorial, "aim_tut"_msg);
    EXPECT_EQ(shown(), Shown{"aim"});
    t.world().send_message(tutorial, "aim_tut_com"_msg);
    EXPECT_EQ(shown(), Shown{"shoot"});
}

TEST_F(Tutorial, APauseHidesThePanelAndAResumeBringsBackTheSameOne) {
    start();
    // Moves on to the second panel, so a resume that began again at bullets_point would be
    // noticed.
    ASSERT_TRUE(t.press("next_btn"));
    t.step();
    ASSERT_TRUE(t.press("pause_btn"));
    t.step();
    EXPECT_EQ(shown(), Shown{});
    ASSERT_TRUE(t.press("resume_btn"));
    t.step();
    EXPECT_EQ(shown(), Shown{"total_bullets"});
}

TEST_F(Tutorial, NoPanelForAPlayerWhoFinishedItOrAStoreThatSaysOtherwise) {
    // 1 is what a finished tutorial stores; 2 and -1 show that other non-zero values hide the
    // panels as well.
    for (int stored : {1, 2, -1}) {
        SCOPED_TRACE(stored);
        t.store().set_int("tutorial", stored);
        t.world().load_scene_now("1");
        t.step(2);
        start();
        EXPECT_EQ(shown(), Shown{});
    }
}

// A camera, the marker manager, and stand-in soldiers 50 units ahead of the camera.
class Markers : public ::testing::Test {
protected:
    // The level and the marker template must be in place before custom_start, which is sent last
    // because the soldiers have to exist by then.
    void build(int level, int soldiers) {
        GameManager::level_no = level;
        register_hint_marker_template(t.world());
        t.build([this, soldiers](World& w) {
            w.create("camera").set_tag("MainCamera");
            add_tut_manager(w);
            for (int i = 0; i < soldiers; ++i) {
                Object& s = w.create("soldier_" + std::to_string(i));
                s.set_tag("enemy_soldier");
                s.transform().set_position(Vec3(3.0f * static_cast<float>(i), 0.0f, 50.0f));
                placed.push_back(&s);
            }
            // Gets no marker: the expected counts include only objects tagged enemy_soldier.
            w.create("fallen").set_tag("dead_soldier");
        });
        t.world().send_message(*t.world().find_with_tag("tut_manager"), "custom_start"_msg);
    }
    std::vector<hint_mover*> markers() { return t.world().find_all<hint_mover>(); }

    test::TestWorld t;
    std::vector<Object*> placed;
};

TEST_F(Markers, OneMarkerFliesToEachSoldierOnTheFirstThreeLevelsOnly) {
    const struct {
        int level;
        int soldiers;
        std::size_t markers;
    } cases[] = {{2, 3, 3}, {1, 1, 1}, {3, 2, 2}, {4, 3, 0}, {31, 3, 0}, {2, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // build appends to this list, and the pointers from the previous case belong to objects
        // that are gone.
        placed.clear();
        build(c.level, c.soldiers);
        const std::vector<hint_mover*> sent = markers();
        ASSERT_EQ(sent.size(), c.markers);
        for (std::size_t i = 0; i < sent.size(); ++i) {
            // Relies on find_all returning the markers in the order the soldiers were created.
            EXPECT_EQ(sent[i]->enemy_player.get(), placed[i]);
            EXPECT_EQ(sent[i]->transform().position(), Vec3(0.0f)) << "from the camera";
        }
    }
}

TEST_F(Markers, AMarkerSpinsOnItsWayAndVanishesOnArrival) {
    build(1, 1);
    hint_mover& marker = *markers().front();
    t.step_seconds(1.0f);
    // The soldier is 50 units away, so the flight takes 2 s: halfway after 1 s, over by the 2.05 s
    // reached below.
    EXPECT_NEAR(marker.transform().position().z, 25.0f, 0.5f) << "25 units a second";
    const Vec3 forward = marker.transform().forward();
    // Turning about x keeps forward in the y-z plane: x stays 0 while z drops. Below 0.95 means at
    // least 18 degrees off the z axis.
    EXPECT_LT(std::abs(forward.z), 0.95f) << "it turns about its x axis";
    EXPECT_NEAR(std::abs(forward.x), 0.0f, 1e-4f);
    t.step_seconds(1.05f);
    EXPECT_TRUE(markers().empty());
}

TEST_F(Markers, ASoldierGoneMidFlightTakesItsMarkerTheNextFrame) {
    build(2, 2);
    t.step(10);
    // After 10 steps the marker is still on its way, so only the loss of its soldier can remove
    // it.
    t.world().destroy_now(*placed[0]);
    t.step();
    const std::vector<hint_mover*> left = markers();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front()->enemy_player.get(), placed[1]);
}

}  // namespace
}  // namespace bc
