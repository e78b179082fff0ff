/*
 * Plays the shipped first mission and checks what the player sees after a shot: the hit marker,
 * the copy of a scored board, the kill mark and the letterboxed look of a bullet's flight.
 * Shooting tests call start(), turn the camera with aim(), fire() through the real button, then
 * step the world and look objects up by name. Score, pause and mission outcome therefore act on
 * the feedback as they do in play.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "combat/board_hit_view.h"
#include "combat/cal_board_score.h"
#include "combat/target_controller.h"
#include "content/level_templates.h"
#include "core/GameManager.h"
#include "core/InGameGUI.h"
#include "core/hit_marker.h"
#include "core/kill_mark.h"
#include "core/time_controller.h"
#include "platform/media/camera.h"
#include "platform/media/renderer.h"
#include "platform/physics/collider.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "weapon/FPSController.h"
#include "weapon/Gun.h"
#include "weapon/GunHanddle.h"
#include "weapon/MouseLook.h"
#include "weapon/golden_effect_controller.h"
#include "mission_fixture.h"

namespace bc {
namespace {

// Hit feedback in the shipped mission scene, level 1 (boards of radius 0.6 at 25 m). The look
// controls are off so the test points the view itself.
class HitFeedback : public mission_test::ShippedLevelOne {
protected:
    InGameGUI& gui() { return *t.world().find_with_tag("ingamegui")->get<InGameGUI>(); }
    GameManager& manager() { return *t.world().find_with_tag("ingamegui")->get<GameManager>(); }
    Object& player() { return *t.world().find_with_tag("Player"); }
    Gun& gun() { return *player().get<GunHanddle>()->CurrentGun; }
    Object& board() { return *t.world().find_with_tag("shooting_target"); }
    std::size_t boards() { return t.world().find_all_with_tag("shooting_target").size(); }
    // A static flag that belongs to no scene, so it can be read even while the mission is being
    // left.
    static bool flying() { return golden_effect_controller::is_golden_bullet; }
    bool shown(std::string_view name) { return t.named(name).active_in_hierarchy(); }
    // Objects of that name still in the world, shown or not.
    int count(std::string_view name) {
        int n = 0;
        for (const auto& o : t.world().objects()) n += o->name() == name ? 1 : 0;
        return n;
    }
    Object* hit_view() { return t.world().find(board_hit_view::template_name); }

    // Takes the mission past its start panel into play, which is Mode 0; a pause is Mode 1. The
    // look controls are switched off on the current scene's player, so this has to run again after
    // each mission load and before the first aim().
    void start() {
        ASSERT_TRUE(t.press("tap_to_start"));
        t.step();
        ASSERT_EQ(gui().Mode, 0);
        player().get<MouseLook>()->set_enabled(false);
        player().get<FPSController>()->set_enabled(false);
    }
    Vec3 centre(Object& target) { return target.get<target_controller>()->center_transform->transform().position(); }
    // The last distance is the outermost ring's, so offsets given to aim() scale with the board:
    // with a radius of 0.6, `right` = 0.5 aims 0.3 m off the centre.
    float radius(Object& target) { return target.get<cal_board_score>()->distances.back(); }
    // Points the view at `target`, `right` and `up` of its outer radius off the centre, and
    // gives the point aimed at.
    Vec3 aim(Object& target, float right = 0.0f, float up = 0.0f) {
        // The offsets run along the target's own axes, so the point stays on the board's face
        // whichever way it is turned.
        const Vec3 point = centre(target) + (target.transform().right() * right + target.transform().up() * up) * radius(target);
        Camera::main(t.world())->transform().look_at(point);
        return point;
    }
    // Waits up to 600 steps for a chambered round, which a second shot in the same test needs.
    // Callers step the world afterwards to see the result.
    void fire() {
        ASSERT_TRUE(t.step_until([&] { return ready(); }, 600)) << "the rifle never became ready";
        ASSERT_TRUE(t.press("shoot_btn"));
    }
    bool ready() { return gun().chambered(); }
    void escape() {
        t.input().key_down("Escape");
        t.input().key_up("Escape");
        t.step();
    }
    // The kill camera's look as the player sees it: bars up, the play layer away.
    void expect_look(bool on, const char* when) {
        EXPECT_EQ(shown("letterbox_top"), on) << when;
        EXPECT_EQ(shown("letterbox_bottom"), on) << when;
        // active_self reads the play layer's own switch, whatever its parents do. That lets the
        // look be checked as off during a pause, when ingame_penel is hidden.
        EXPECT_EQ(t.named("play_layer").active_self(), !on) << when;
    }
};

TEST_F(HitFeedback, AScoringHitShowsAWhiteCrossWithItsScoreAndABlockedShotADimOne) {
    start();
    aim(board(), 0.5f);
    fire();
    t.step();
    const int score = gui().current_score;
    ASSERT_GT(score, 0);
    // Below the golden score the shot takes the plain path. A centre shot, as in the later tests,
    // scores 11 and sets off the bullet's flight instead.
    ASSERT_LT(score, Gun::golden_score);
    EXPECT_TRUE(shown("hit_marker_cross"));
    EXPECT_EQ(t.named("hit_marker_cross").get<Image>()->colour, hit_marker::hit_colour);
    EXPECT_TRUE(shown("hit_marker_score"));
    EXPECT_EQ(t.named("hit_marker_score").get<Text>()->text, "+" + std::to_string(score));
    t.step_seconds(0.25f);
    EXPECT_TRUE(shown("hit_marker_cross"));
    // 0.25 s + 0.15 s: the marker has to be gone 0.4 s after it was first seen.
    t.step_seconds(0.15f);
    EXPECT_FALSE(shown("hit_marker_cross"));
    EXPECT_FALSE(shown("hit_marker_score"));

    // The square backing's corner, outside the rings, is a blocker.
    aim(board(), 0.85f, 0.85f);
    fire();
    t.step();
    // 0.85 of the radius both ways is about 1.2 radii from the centre, so no ring is hit and the
    // score stays as it was.
    EXPECT_EQ(gui().current_score, score);
    EXPECT_TRUE(shown("hit_marker_cross"));
    EXPECT_EQ(t.named("hit_marker_cross").get<Image>()->colour, hit_marker::miss_colour);
    EXPECT_FALSE(shown("hit_marker_score"));
}

TEST_F(HitFeedback, AScoredBoardIsGoneAtOnceAndItsCopyShowsTheHoleUntilTheExplosion) {
    start();
    Object& target = board();
    // Whatever is compared later is copied out now, because the hit destroys the board and
    // `target` must not be used after the step.
    const ObjectRef scored = target.ref();
    const Vec3 at = target.transform().position();
    const Quat facing = target.transform().rotation();
    const std::size_t renderers = target.get_all_in_children<Renderer>().size();
    const std::size_t before = boards();
    const Vec3 aimed = aim(target, 0.5f);
    fire();
    t.step();
    EXPECT_FALSE(scored);
    EXPECT_EQ(boards(), before - 1) << "the rules count one board fewer at once";

    Object* copy = hit_view();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(math::approx(copy->transform().position(), at));
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is what has to be near 1.
    EXPECT_GT(std::abs(glm::dot(copy->transform().rotation(), facing)), 0.9999f);
    // Without the tag the copy is left out of boards(), which keeps the count one lower while it
    // stands.
    EXPECT_FALSE(copy->compare_tag("shooting_target"));
    EXPECT_EQ(copy->get_all_in_children<Collider>().size(), 0u) << "later shots pass through the copy";
    EXPECT_EQ(copy->get_all_in_children<Renderer>().size(), renderers + 1) << "the board's look and the hole";
    const Vec3 hole = t.named("hole").transform().position();
    EXPECT_LT(glm::distance(hole, aimed), 0.06f);
    EXPECT_EQ(count(explosion_template_name), 0) << "the explosion waits for the copy";

    // A pause holds the moment; it does not hold the pause.
    escape();
    ASSERT_EQ(gui().Mode, 1);
    t.step(60);
    EXPECT_NE(hit_view(), nullptr);
    ASSERT_TRUE(t.press("resume_btn"));
    // Counted from the resume, the copy still stands after 0.2 s and is gone by 0.45 s, with
    // exactly one explosion made.
    t.step_seconds(0.2f);
    EXPECT_NE(hit_view(), nullptr);
    t.step_seconds(0.25f);
    EXPECT_EQ(hit_view(), nullptr);
    EXPECT_EQ(count(explosion_template_name), 1);
}

TEST_F(HitFeedback, LeavingTheMissionTakesTheBoardsCopyAlongWithNoExplosionLater) {
    start();
    aim(board(), 0.5f);
    fire();
    t.step();
    ASSERT_NE(hit_view(), nullptr);
    escape();
    ASSERT_TRUE(t.press("home_btn"));
    ASSERT_TRUE(pass_loading_screen());
    ASSERT_EQ(t.world().scene_name(), "main_menu");
    EXPECT_EQ(count(board_hit_view::template_name), 0);
    // Well past the 0.45 s within which a copy gives way to its explosion, so one still pending
    // would have appeared by now.
    t.step_seconds(1.0f);
    EXPECT_EQ(count(explosion_template_name), 0);
}

TEST_F(HitFeedback, ARetaggedSoldierIsMarkedAsAKillForAboutASecond) {
    std::vector<Object*> soldiers;
    for (int i = 0; i < 4; ++i) {
        // Bare objects with nothing but a tag are enough, because the mark follows tag changes.
        soldiers.push_back(&t.world().create("stand_in_soldier"));
        soldiers.back()->set_tag("enemy_soldier");
    }
    const kill_mark& mark = *t.world().find_first<kill_mark>();
    t.step();
    EXPECT_FALSE(shown("kill_mark_view"));

    soldiers[0]->set_tag("Enemy");  // another tag change is no kill
    t.step();
    EXPECT_FALSE(shown("kill_mark_view"));

    // This soldier is tagged "Enemy" by now, not "enemy_soldier", and its death still counts.
    soldiers[0]->set_tag("dead_soldier");
    t.step();
    EXPECT_TRUE(shown("kill_mark_view"));
    EXPECT_TRUE(shown("kill_mark_cross"));
    EXPECT_EQ(t.named("kill_mark_text").get<Text>()->text, "KILL");
    t.step_seconds(0.5f);
    // Removed while a second one dies in the same frame: a count of the dead would not rise.
    t.world().destroy(*soldiers[0]);
    soldiers[1]->set_tag("dead_soldier");
    t.step();
    EXPECT_EQ(t.named("kill_mark_text").get<Text>()->text, "KILL x2");
    EXPECT_EQ(mark.kills, 2);

    // The second kill came 0.5 s after the first and joined its mark. With 1.05 s and no further
    // kill, the mark goes.
    t.step_seconds(1.05f);
    EXPECT_FALSE(shown("kill_mark_view"));
    soldiers[2]->set_tag("dead_soldier");
    soldiers[3]->set_tag("dead_soldier");
    t.step();
    EXPECT_EQ(t.named("kill_mark_text").get<Text>()->text, "KILL x2") << "two at once, in a fresh mark";
    // The text counts the kills of the current mark and starts again with a fresh one, while
    // `kills` runs on: 2 before, 4 now.
    EXPECT_EQ(mark.kills, 4);
    soldiers[2]->set_tag("enemy_soldier");
    soldiers[2]->set_tag("dead_soldier");  // the same soldier is not killed twice over
    t.step();
    EXPECT_EQ(mark.kills, 4);
}

TEST_F(HitFeedback, TheBulletCameraFliesLetterboxedWithThePanelAwayAndTheBulletCentred) {
    start();
    expect_look(false, "before the shot");
    aim(board());
    fire();
    t.step();
    ASSERT_TRUE(flying());
    expect_look(true, "in flight");
    EXPECT_FALSE(shown("score_reqscore_text"));
    EXPECT_FALSE(shown("shoot_btn"));
    EXPECT_FALSE(shown("non_zoom_panel"));

    const golden_effect_controller& flight = *t.world().find_first<golden_effect_controller>();
    const Object& bullet = flight.object();
    const Object& ride = *flight.cam_object.get();
    const Vec3 to_bullet = glm::normalize(bullet.transform().position() - ride.transform().position());
    // Both vectors have length 1, so the dot product is the cosine of the angle between them;
    // 0.9999 allows about 0.8 degrees off the middle of the view.
    EXPECT_GT(glm::dot(to_bullet, ride.transform().forward()), 0.9999f);

    bool marked_on_arrival = false;
    // The marker shows only briefly and may be gone before the flight ends, so it is looked for at
    // every step and remembered.
    ASSERT_TRUE(t.step_until([&] {
        if (gui().current_score == 11 && shown("hit_marker_score")) {
            marked_on_arrival = t.named("hit_marker_score").get<Text>()->text == "+11";
        }
        return !flying();
    }, 1200));
    EXPECT_TRUE(marked_on_arrival);
    t.step();
    expect_look(false, "after the flight");
    EXPECT_TRUE(shown("score_reqscore_text"));
    EXPECT_TRUE(shown("shoot_btn"));
}

TEST_F(HitFeedback, APauseDuringTheFlightShowsThePauseAsEverAndAResumeGoesBackToTheLook) {
    start();
    aim(board());
    fire();
    t.step(5);
    ASSERT_TRUE(flying());
    escape();
    ASSERT_EQ(gui().Mode, 1);
    // The look gives way to the pause although the bullet is still in flight, which is why it has
    // to return after the resume.
    expect_look(false, "paused");
    EXPECT_TRUE(shown("pause_panel"));
    EXPECT_FALSE(shown("ingame_penel")) << "the pause hides the panel itself";

    ASSERT_TRUE(t.press("resume_btn"));
    t.step();
    expect_look(true, "resumed in flight");
    ASSERT_TRUE(t.step_until([] { return !flying(); }, 1200));
    t.step();
    expect_look(false, "after the flight");
    EXPECT_TRUE(shown("ingame_penel"));
    EXPECT_FALSE(shown("pause_panel"));
}

TEST_F(HitFeedback, RestartingOrLeavingDuringTheFlightStartsTheNextMissionWithItsPanel) {
    start();
    // Each pass leaves the mission in mid-flight and ends inside a newly started one, which the
    // next pass shoots in. A restart is expected back in scene "1"; from the menu the mission is
    // loaded by hand. Since the flight flag is static, the new mission must be seen to start
    // without the look.
    for (const char* way : {"restart_btn", "home_btn"}) {
        SCOPED_TRACE(way);
        aim(board());
        fire();
        t.step(5);
        ASSERT_TRUE(flying());
        escape();
        ASSERT_TRUE(t.press(way));
        ASSERT_TRUE(pass_loading_screen());
        if (t.world().scene_name() != "1") {
            // Back from the menu as its level selection starts a mission.
            mission_test::reset_mission_statics(1);
            t.world().load_scene_now("1");
            t.step(2);
        }
        start();
        expect_look(false, "the next mission");
        EXPECT_TRUE(shown("ingame_penel"));
    }
}

TEST_F(HitFeedback, AnOutcomeDuringTheFlightEndsTheLookAndTheResultsStayAlone) {
    start();
    aim(board());
    fire();
    t.step(5);
    ASSERT_TRUE(flying());
    // Leaves less time than one step takes, so the mission ends by its own clock while the bullet
    // is still flying.
    time_controller::time_left = 1e-4f;
    t.step();
    ASSERT_TRUE(manager().is_game_ended());
    // Bars down and play layer away at once is neither of the two states expect_look() knows, so
    // each is checked by itself.
    EXPECT_FALSE(shown("letterbox_top"));
    EXPECT_FALSE(t.named("play_layer").active_self());
    ASSERT_TRUE(t.step_until([] { return !flying(); }, 1200));
    // The end of a flight normally brings the play layer back. The extra three seconds give it
    // time to do so wrongly over the results.
    t.step_seconds(3.0f);
    EXPECT_FALSE(shown("letterbox_top"));
    EXPECT_FALSE(t.named("play_layer").active_self()) << "the results are not covered by the panel";
    // Which of the two panels appears depends on the mission's outcome, which is not the point
    // here, so either will do.
    EXPECT_TRUE(shown("level_fail_panel") || shown("level_success_panel"));
}

}  // namespace
}  // namespace bc
