/*
 * Plays the shipped first level from the start tap to its results, through pause, scope and
 * restart, and inspects the scene's layout, rifles and cameras. The fixture seeds the store,
 * tap_start() moves the display from Mode -1 to 0, and shoot_first_board() passes a hit from a
 * board to the score. The tests then let time run and read the display, the store and the world.
 * In Mode, 1 is a pause and 2 is a finished mission, and a paused or unstarted mission has a time
 * scale of 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/target_controller.h"
#include "content/rifle_templates.h"
#include "core/GameManager.h"
#include "core/InGameGUI.h"
#include "weapon/FPSController.h"
#include "weapon/Gun.h"
#include "weapon/GunHanddle.h"
#include "platform/media/audio_source.h"
#include "platform/media/camera.h"
#include "platform/media/media.h"
#include "platform/media/renderer.h"
#include "platform/ui/ui.h"
#include "platform/ui/widget.h"
#include "mission_fixture.h"

namespace bc {
namespace {

// Level 1 of the shipped levels played through the real mission scene, with hits delivered
// to the boards as the rifle delivers them.
class MissionPlay : public mission_test::ShippedLevelOne {
protected:
    // Seeds amounts above zero, so that a payment that overwrote the stored value instead of
    // adding to it would show: 2 medic packs must become 3, not 1.
    void prepare() override {
        t.store().set_int("levels_unlocked", 1);
        t.store().set_int("total_coins", 10);
        t.store().set_int("medic_pack_count", 2);
        t.store().set_int("air_strike_count", 2);
    }

    // Looks the display up on every call because a restart loads the scene again, and a kept
    // reference would belong to the mission before.
    InGameGUI& gui() { return *t.world().find_with_tag("ingamegui")->get<InGameGUI>(); }

    // Needs a mission that has not started. A failed ASSERT here leaves only this helper, not the
    // calling test, so the test would carry on after it.
    void tap_start() {
        ASSERT_EQ(gui().Mode, -1);
        ASSERT_EQ(t.world().time().scale, 0.0f);
        ASSERT_TRUE(t.press("tap_to_start"));
        t.step();
        ASSERT_EQ(gui().Mode, 0);
    }

    // One shot at the centre of the first board still standing.
    int shoot_first_board() {
        Object* board = t.world().find_with_tag("shooting_target");
        // No board is left to hit; -1 cannot be mistaken for a ring's score.
        if (!board) return -1;
        // The bullet is counted before its score arrives, so the display judges the score with the
        // number of bullets that remain.
        gui().bullet_shooted();
        auto& target = *board->get<target_controller>();
        const Vec3 centre = target.center_transform->transform().position();
        const int score = target.bullet_hit_at(centre.x, centre.y, centre.z);
        t.world().send_message(*board, "bullet_hit_score", score);
        // Gives the board time to go down, so that the next search finds another one.
        t.step(30);
        return score;
    }
};

TEST_F(MissionPlay, WinningLevelOnePaysUnlocksStoresStarsAndGrantsTheRewardOnce) {
    tap_start();
    const int boards = static_cast<int>(t.world().find_all_with_tag("shooting_target").size());
    ASSERT_EQ(boards, 3);
    // The first centre hit gives 11 of the 15 points needed and the second makes 22, so the level
    // is won with one board still standing.
    EXPECT_EQ(shoot_first_board(), 11);
    EXPECT_EQ(shoot_first_board(), 11);
    EXPECT_EQ(static_cast<int>(t.world().find_all_with_tag("shooting_target").size()), 1);
    EXPECT_EQ(gui().score_reqscore_text->text, "22/15");

    t.step_seconds(3.0f);
    EXPECT_EQ(gui().Mode, 2);
    EXPECT_TRUE(gui().game_status);
    EXPECT_TRUE(gui().level_success_panel->active_self());
    const int coins = t.store().get_int("total_coins");
    // With 88 s left the sum is (22 + 2 + 12 + 88) / 2 = 62, which would make 72 coins in all. The
    // bound of 50 is loose because the exact time left depends on the steps taken.
    EXPECT_GT(coins, 10 + 40);  // (22 + 2 + 2 x 6 + about 88 s left) / 2
    EXPECT_EQ(t.store().get_int("levels_unlocked"), 2);
    // The string holds one digit per level, found by level number, so index 1 is this level's
    // stars.
    EXPECT_EQ(t.store().get_string("stars_value1")[1], '3');
    EXPECT_EQ(t.store().get_int("medic_pack_count"), 3);
    EXPECT_EQ(t.store().get_int("air_strike_count"), 3);
    EXPECT_TRUE(gui().reward_panel->active_self());

    // Lets the results run on, so a reward or payment repeated by a later update would be noticed.
    t.step_seconds(5.0f);
    EXPECT_EQ(t.store().get_int("medic_pack_count"), 3);
    EXPECT_EQ(t.store().get_int("total_coins"), coins);
}

TEST_F(MissionPlay, RunningOutOfTimeLosesLevelOne) {
    tap_start();
    EXPECT_EQ(shoot_first_board(), 11);
    // Runs past the end of the clock with 11 of 15 points scored, so time is what ends the
    // mission. A loss must leave coins, unlocked levels and stars as they were.
    t.step_seconds(95.0f);
    EXPECT_EQ(gui().Mode, 2);
    EXPECT_FALSE(gui().game_status);
    EXPECT_TRUE(gui().level_fail_panel->active_self());
    EXPECT_EQ(gui().time_remain_text->text, "00:00");
    EXPECT_EQ(t.store().get_int("total_coins"), 10);
    EXPECT_EQ(t.store().get_int("levels_unlocked"), 1);
    EXPECT_EQ(t.store().get_string("stars_value1"), std::string(101, '0'));
}

TEST_F(MissionPlay, TheResultsLeadOnToTheSameLevelAgainOrToTheMenu) {
    tap_start();
    shoot_first_board();
    shoot_first_board();
    t.step_seconds(3.0f);
    ASSERT_TRUE(gui().reward_panel->active_self());
    // The reward has to be closed first, because it covers the results' buttons.
    ASSERT_TRUE(t.press("reward_ok_btn"));
    t.step();
    EXPECT_FALSE(gui().reward_panel->active_self());

    ASSERT_TRUE(t.press("restart_btn"));
    ASSERT_TRUE(pass_loading_screen());
    EXPECT_EQ(t.world().scene_name(), "1");
    EXPECT_EQ(gui().Mode, -1) << "a fresh mission waits for its start tap";
    EXPECT_EQ(GameManager::level_no, 1);
    EXPECT_EQ(static_cast<int>(t.world().find_all_with_tag("shooting_target").size()), 3);

    tap_start();
    t.step_seconds(95.0f);
    ASSERT_TRUE(gui().level_fail_panel->active_self());
    ASSERT_TRUE(t.press("home_btn"));
    ASSERT_TRUE(pass_loading_screen());
    EXPECT_EQ(t.world().scene_name(), "main_menu");
    EXPECT_EQ(t.world().time().scale, 1.0f);
}

TEST_F(MissionPlay, EscapePausesARunningMissionAndResumesIt) {
    // Presses and releases within a single step, so each call counts as one key stroke.
    const auto escape = [&] {
        t.input().key_down("Escape");
        t.input().key_up("Escape");
        t.step();
    };
    escape();
    EXPECT_EQ(gui().Mode, -1) << "the start panel cannot be paused over";
    EXPECT_FALSE(gui().pause_panel->active_self());
    tap_start();
    const std::string clock = gui().time_remain_text->text;

    escape();
    EXPECT_EQ(gui().Mode, 1);
    EXPECT_EQ(t.world().time().scale, 0.0f);
    const AudioSource* camera_voice = Camera::main(t.world())->object().get<AudioSource>();
    ASSERT_TRUE(camera_voice);
    ASSERT_EQ(camera_voice->one_shots_started().size(), 1u);
    EXPECT_EQ(camera_voice->one_shots_started().back().clip->name(), "click");
    EXPECT_TRUE(gui().pause_panel->active_self());
    EXPECT_FALSE(gui().ingame_penel->active_self());
    // The steps go on while the time scale is 0, so the clock text would change if it ran on
    // unscaled time.
    t.step_seconds(5.0f);
    EXPECT_EQ(gui().time_remain_text->text, clock) << "the clock stands while paused";

    escape();
    EXPECT_EQ(gui().Mode, 0);
    EXPECT_EQ(t.world().time().scale, 1.0f);
    EXPECT_FALSE(gui().pause_panel->active_self());
    EXPECT_TRUE(gui().ingame_penel->active_self());

    escape();
    ASSERT_TRUE(t.press("resume_btn"));
    t.step();
    EXPECT_EQ(gui().Mode, 0) << "the pause panel's button resumes too";
    EXPECT_FALSE(gui().pause_panel->active_self());
}

TEST_F(MissionPlay, TheScopeAndItsSliderGoAtTheEndAndNothingBringsThemBack) {
    tap_start();
    ASSERT_TRUE(t.press("zoom_btn"));
    t.step();
    // These references stay good to the end because this test never leaves the scene.
    Object& scope = t.named("zoom_panel");
    Object& slider = t.named("zoom_slider");
    ASSERT_TRUE(scope.active_in_hierarchy());
    shoot_first_board();
    shoot_first_board();
    t.step_seconds(3.0f);
    ASSERT_TRUE(gui().level_success_panel->active_self());
    EXPECT_FALSE(scope.active_in_hierarchy());
    EXPECT_FALSE(slider.active_in_hierarchy());

    // The rifle's scope key, and the guided shot putting its hidden panel back.
    t.world().send_message(*t.world().find_with_tag("Player"), "zoom_pressed");
    gui().ingame_penel->set_active(true);
    t.step();
    EXPECT_FALSE(scope.active_in_hierarchy());
    EXPECT_FALSE(slider.active_in_hierarchy());
    EXPECT_FALSE(gui().ingame_penel->active_in_hierarchy());
}

// Every widget drawn with the in-mission panel, the scope's slider and the bonus pop-ups,
// except `own` and what lies inside it, and the backdrops they lie on.
std::vector<const Widget*> widgets_beside(World& world, const Object& own) {
    // Does not ask whether a widget is active, so a pop-up hidden at the moment is compared as
    // well if the world lists it.
    std::vector<const Widget*> out;
    for (const auto& object : world.objects()) {
        bool inside_own = false;
        bool in_play = false;
        // Climbs from the object itself to the root. Being the excluded object or lying anywhere
        // below it is enough to be left out, and one of the four named parents is enough to be
        // counted.
        for (const Object* up = object.get(); up; up = up->transform().parent()) {
            inside_own = inside_own || up == &own;
            in_play = in_play || up->name() == "ingame_penel" || up->name() == "zoom_panel" ||
                      up->name() == "time_add_text_obj" || up->name() == "bullet_add_text_obj";
        }
        if (!in_play || inside_own) continue;
        for (const Widget* w : object->get_all<Widget>()) {
            const Rect r = w->world_rect();
            // Backdrops would overlap almost everything: those that fill the whole design area,
            // the scope panel itself, and names that begin with "scope_mask", which is what rfind
            // at position 0 tests.
            const bool backdrop = (r.w >= Ui::design_width && r.h >= Ui::design_height) ||
                                  w->object().name() == "zoom_panel" ||
                                  w->object().name().rfind("scope_mask", 0) == 0;
            if (!backdrop) out.push_back(w);
        }
    }
    return out;
}

TEST_F(MissionPlay, ThePauseButtonSitsClearOfTheHudAndPauses) {
    tap_start();
    Object& button = t.named("pause_btn");
    ASSERT_TRUE(button.active_in_hierarchy());
    // As a child of the in-mission panel the button disappears along with it, which the last check
    // relies on.
    ASSERT_EQ(button.transform().parent(), gui().ingame_penel.get());
    const Rect own = button.get<Widget>()->world_rect();
    for (const Widget* other : widgets_beside(t.world(), button)) {
        const Rect overlap = own.intersection(other->world_rect());
        // An overlap without width or height counts as clear, so edges may touch.
        EXPECT_TRUE(overlap.w <= 0.0f || overlap.h <= 0.0f) << other->object().name();
    }

    ASSERT_TRUE(t.press(button));
    t.step();
    EXPECT_EQ(gui().Mode, 1);
    EXPECT_TRUE(gui().pause_panel->active_self());
    EXPECT_FALSE(button.active_in_hierarchy());
}

TEST_F(MissionPlay, TheRiflesAreDrawnByTheirOwnViewAloneAndEveryRifleSoundHasSamples) {
    const auto holders = t.world().find_all<GunHanddle>();
    ASSERT_EQ(holders.size(), 1u);
    std::vector<const Gun*> guns;
    for (const auto& gun : holders.front()->Guns) {
        // Empty slots are skipped, and the count below then proves that every rifle is present.
        if (gun) guns.push_back(gun.get());
    }
    ASSERT_EQ(guns.size(), static_cast<std::size_t>(rifle_count));
    for (const Renderer* r : t.world().system<Media>().renderers()) {
        bool in_rifle = false;
        for (const Object* up = &r->object(); up && !in_rifle; up = up->transform().parent()) {
            // Looks for a Gun on the renderer's object or on any parent, so parts nested deep in a
            // rifle are held to the layer rule too.
            in_rifle = up->get<Gun>() != nullptr;
        }
        if (in_rifle) {
            EXPECT_EQ(r->object().layer(), gun_view_layer) << r->object().name();
        }
    }
    const Camera* view = Camera::main(t.world());
    ASSERT_TRUE(view);
    // If the main camera drew this layer as well, the rifles would appear twice, once in each
    // view.
    EXPECT_FALSE(view->draws_layer(gun_view_layer));
    EXPECT_TRUE(view->draws_layer(0));
    const Camera* gun_view = guns.front()->FPSmotor->GunView.get();
    ASSERT_TRUE(gun_view);
    EXPECT_EQ(gun_view->culling_mask, gun_view_layers);

    for (const Gun* gun : guns) {
        for (const auto& clip : {gun->SoundGunFire, gun->SoundBoltStart, gun->SoundBoltEnd, gun->SoundReloadStart,
                                 gun->SoundReloadEnd}) {
            // Stops at a missing clip, since the next line dereferences it.
            ASSERT_TRUE(clip);
            EXPECT_GT(clip->length(), 0.0f) << clip->name();
        }
    }
}

}  // namespace
}  // namespace bc
