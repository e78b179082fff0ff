/*
 * Follows the golden bullet from the shot to its arrival, and the guns, scope, pause and automatic
 * shot around it. Three messages give a new bullet its target point, target object and score; its
 * controller then slows world time, and on arrival it sends the score to the board and restores
 * time and the scope. The flag is_golden_bullet stays up longer, until the ride camera is back at
 * the player. That flag, Gun::Zooming, is_auto_shot and the turn clock are static and outlive a
 * test world, so the small scenes set the ones they need before building. Small movers and screen
 * effects are tested apart, and the last group runs the shipped level.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/cal_board_score.h"
#include "combat/target_controller.h"
#include "content/golden_bullet_template.h"
#include "core/GameManager.h"
#include "core/InGameGUI.h"
#include "core/time_controller.h"
#include "platform/media/audio_source.h"
#include "platform/media/camera.h"
#include "platform/media/media.h"
#include "platform/media/renderer.h"
#include "platform/ui/image.h"
#include "support/test_world.h"
#include "weapon/bullet_manager.h"
#include "weapon/curveMove.h"
#include "weapon/FPSController.h"
#include "weapon/Gun.h"
#include "weapon/GunHanddle.h"
#include "weapon/MouseLook.h"
#include "weapon/fade_in_out.h"
#include "weapon/golden_bullet_setter.h"
#include "weapon/golden_bullet_sounds.h"
#include "weapon/golden_effect_controller.h"
#include "weapon/guided_golden_shot.h"
#include "weapon/scratch_effect.h"
#include "weapon/simple_bullet_mover.h"
#include "message_log.h"
#include "mission_fixture.h"

namespace bc {
namespace {

using test::MessageLog;
using test::TestWorld;

// Slightly off the view axis, so a flight runs at a small angle to the line of sight.
constexpr Vec3 muzzle_point{0.2f, -0.1f, 0.5f};
constexpr Vec3 board_point{0.0f, 0.0f, 100.0f};

// The mission scene around one bullet camera: the player with the view camera, the scope
// overlay (up, as it is for a zoomed shot), the mission rules, the voice cues and a ring board
// 100 units ahead.
struct FlightScene {
    TestWorld t;
    Object* player = nullptr;
    Object* zoom_panel = nullptr;
    Object* target = nullptr;
    MessageLog* board = nullptr;
    MessageLog* rules = nullptr;
    MessageLog* voice = nullptr;
    Camera* view = nullptr;
    // Held as references because these objects are destroyed at different moments; a reference can
    // be asked whether its object still exists.
    ObjectRef bullet;
    ObjectRef ride_cam;
    ObjectRef speaker;

    // The two flags are static and may still carry a previous test's values, so they are set
    // before anything is built. The template has to be registered before shoot() can instantiate
    // the bullet.
    FlightScene() {
        golden_effect_controller::is_golden_bullet = false;
        Gun::Zooming = true;  // the shot was taken through the scope
        register_golden_bullet_template(t.world());
        t.build([&](World& w) {
            player = &w.create("Player");
            player->set_tag("Player");
            Object& eye = w.create("MainCamera", player);
            eye.set_tag("MainCamera");
            view = &eye.add<Camera>();
            zoom_panel = &w.create("zoom_panel");
            zoom_panel->set_tag("zoom_panel");
            Object& gui = w.create("ingamegui");
            gui.set_tag("ingamegui");
            rules = &gui.add<MessageLog>();
            Object& cues = w.create("interactive_sound");
            cues.set_tag("interactive_sound");
            voice = &cues.add<MessageLog>();
            target = &w.create("target_board");
            target->set_tag("shooting_target");
            target->transform().set_position(board_point);
            board = &target->add<MessageLog>();
        });
    }

    // What the rifle does with a ring hit of 10 or more.
    golden_effect_controller& shoot(int score) {
        World& w = t.world();
        Object* made = w.instantiate("golden_bullet", muzzle_point, math::identity());
        w.send_message(*made, "set_final_target", board_point);
        w.send_message(*made, "set_final_gb", target->ref());
        w.send_message(*made, "set_final_score", score);
        bullet = made->ref();
        auto& controller = *made->get<golden_effect_controller>();
        // The camera and the speaker are looked up while the bullet still leads to them. Both
        // leave the bullet's hierarchy and outlive it, so afterwards there is no way to reach them
        // through it.
        ride_cam = controller.cam_object;
        speaker = made->get<golden_bullet_sounds>()->audio_player->object().ref();
        return controller;
    }
    // The bullet is destroyed in the frame it arrives, so an empty reference means the score has
    // been sent.
    bool arrived() const { return !bullet; }
    // Valid while the speaker exists, which is a short time past the arrival.
    AudioSource& speaker_source() const { return *speaker->get<AudioSource>(); }
};

// Runs the flight for both scores that call for the bullet camera, and compares the board's log
// before each frame so that an early score is caught at the frame it appears.
TEST(BulletCamera, FlightSlowsTheGameAndScoresOnlyOnArrival) {
    for (int score : {10, 11}) {
        FlightScene s;
        s.shoot(score);
        EXPECT_FLOAT_EQ(s.t.world().time().scale, 0.5f);
        EXPECT_TRUE(golden_effect_controller::is_golden_bullet);
        EXPECT_FALSE(s.zoom_panel->active_self());

        float slowest = 1.0f;
        int frames = 0;
        // The frame limit keeps a flight that never ends from hanging the test; the assertion
        // after the loop then fails.
        while (!s.arrived() && frames < 600) {
            EXPECT_TRUE(s.board->calls.empty()) << "frame " << frames;
            s.t.step();
            ++frames;
            if (!s.arrived()) slowest = std::min(slowest, s.t.world().time().scale);
        }
        ASSERT_TRUE(s.arrived());
        EXPECT_GT(frames, 10);
        // The flight starts at half speed and slows further, but does not go below a tenth.
        EXPECT_LT(slowest, 0.5f);
        EXPECT_GE(slowest, 0.1f);
        EXPECT_EQ(s.board->calls, std::vector<std::string>{"bullet_hit_score:" + std::to_string(score)});
        EXPECT_EQ(s.voice->calls, std::vector<std::string>{"play_golden_shot"});
        EXPECT_EQ(s.rules->count("check_again_remaining_targets"), 1);
        EXPECT_FLOAT_EQ(s.t.world().time().scale, 1.0f);
        EXPECT_TRUE(s.zoom_panel->active_self());
    }
}

TEST(BulletCamera, SlowMotionSlidesTowardATenthOverALongFlight) {
    FlightScene s;
    auto& flight = s.shoot(11);
    s.t.step();
    // Stretches the flight so that 600 frames are not enough to finish it; at its usual length it
    // would arrive before the scale settled at 0.1.
    flight.time_of_lerper = 30.0f;
    s.t.step(600);
    ASSERT_FALSE(s.arrived());
    EXPECT_NEAR(s.t.world().time().scale, 0.1f, 1e-4f);
}

// Arrival ends the slow motion, but the view still has to travel home. Code that asks whether a
// flight is running therefore gets yes until the ride camera is gone, not just until the score.
TEST(BulletCamera, FlagStaysUpUntilTheRideCameraIsBack) {
    FlightScene s;
    s.shoot(11);
    ASSERT_TRUE(s.t.step_until([&] { return s.arrived(); }, 600));
    ASSERT_TRUE(s.ride_cam);
    EXPECT_EQ(s.ride_cam->transform().parent(), nullptr);
    const Vec3 home = s.player->transform().position();
    int frames = 0;
    while (golden_effect_controller::is_golden_bullet && frames < 600) {
        ASSERT_TRUE(s.ride_cam);
        // While the flag is up the camera must still be at least 5 units from the player; coming
        // closer ends the ride and removes the camera.
        EXPECT_GE(glm::length(s.ride_cam->transform().position() - home), 5.0f);
        s.t.step();
        ++frames;
    }
    EXPECT_FALSE(golden_effect_controller::is_golden_bullet);
    EXPECT_FALSE(s.ride_cam);
}

// The last camera in the list is the one the player sees. The ride camera gets there by its
// greater depth, and the player's own camera moves back to the end once the ride is over.
TEST(BulletCamera, PlayerWatchesThroughTheRideCameraWhileItExists) {
    FlightScene s;
    s.shoot(10);
    Media& media = s.t.world().system<Media>();
    s.t.step();
    ASSERT_FALSE(media.cameras().empty());
    EXPECT_EQ(media.cameras().back(), s.ride_cam->get<Camera>());
    EXPECT_GT(s.ride_cam->get<Camera>()->depth, s.view->depth);

    ASSERT_TRUE(s.t.step_until([&] { return !golden_effect_controller::is_golden_bullet; }, 1200));
    s.t.step();
    EXPECT_EQ(media.cameras().back(), s.view);
}

TEST(BulletCamera, PauseFreezesTheFlightAndResumeContinuesIt) {
    FlightScene s;
    auto& flight = s.shoot(11);
    s.t.step(5);
    const float progress = flight.speed_lerper;
    const Vec3 where = s.bullet->transform().position();
    ASSERT_GT(progress, 0.0f);

    // The flight writes the time scale itself as it slows, so it must leave a pause's zero alone;
    // otherwise the game would creep on behind the pause.
    s.t.set_time_scale(0.0f);
    s.t.step(300);
    EXPECT_EQ(flight.speed_lerper, progress);
    EXPECT_EQ(s.bullet->transform().position(), where);
    EXPECT_EQ(s.t.world().time().scale, 0.0f);
    EXPECT_TRUE(s.board->calls.empty());

    // The flight takes up again from the progress it had and scores once, not a second time for
    // the pause.
    s.t.set_time_scale(0.4f);
    ASSERT_TRUE(s.t.step_until([&] { return s.arrived(); }, 600));
    EXPECT_EQ(s.board->count("bullet_hit_score:11"), 1);
}

// The target can disappear while the bullet is on its way. The flight must still restore time and
// the scope and have the remaining targets counted, or the mission would stay in slow motion. The
// board's log went with the target, so s.board is not read here.
TEST(BulletCamera, TargetGoneMidFlightStillEndsTheFlight) {
    FlightScene s;
    s.shoot(11);
    s.t.step(3);
    s.t.world().destroy(*s.target);
    ASSERT_TRUE(s.t.step_until([&] { return s.arrived(); }, 600));
    EXPECT_FLOAT_EQ(s.t.world().time().scale, 1.0f);
    EXPECT_TRUE(s.zoom_panel->active_self());
    EXPECT_EQ(s.rules->count("check_again_remaining_targets"), 1);
    ASSERT_TRUE(s.t.step_until([&] { return !golden_effect_controller::is_golden_bullet; }, 600));
    s.t.step();
    EXPECT_FALSE(s.ride_cam);
}

TEST(BulletCamera, SoundsPlayInTurnAndTheSpeakerOutlivesTheBulletBriefly) {
    FlightScene s;
    s.shoot(11);
    s.t.step();
    // Detached from the bullet, the speaker is not destroyed with it, which lets the hit sound
    // play on after the arrival.
    EXPECT_EQ(s.speaker->transform().parent(), nullptr);
    ASSERT_TRUE(s.t.step_until([&] { return s.arrived(); }, 600));
    std::vector<std::string> played;
    for (const auto& shot : s.speaker_source().one_shots_started()) played.push_back(shot.clip->name());
    EXPECT_EQ(played, (std::vector<std::string>{"golden_fire", "golden_flight", "golden_hit"}));
    // At the arrival the fire and flight sounds are over or cut off, and the hit sound alone is
    // still heard.
    EXPECT_EQ(s.speaker_source().one_shots_sounding(), 1u);
    EXPECT_TRUE(s.speaker);
    s.t.step_seconds(0.6f);
    EXPECT_FALSE(s.speaker);
}

// The switch governs the bullet's own speaker. The voice cue goes out as a message to another
// object and is not held back by it, and the silent speaker is still cleaned up.
TEST(BulletCamera, SoundSwitchOffSilencesTheBulletButNotTheVoiceCue) {
    FlightScene s;
    bullet_manager::Instance(s.t.world()).is_sound_on = false;
    s.shoot(11);
    ASSERT_TRUE(s.t.step_until([&] { return s.arrived(); }, 600));
    EXPECT_TRUE(s.speaker_source().one_shots_started().empty());
    EXPECT_EQ(s.voice->calls, std::vector<std::string>{"play_golden_shot"});
    s.t.step_seconds(0.6f);
    EXPECT_FALSE(s.speaker);
}

// is_fade_out is true while the tint's opacity is still rising from 0 towards 0.5, and drops when
// it gets there.
TEST(BulletCamera, TintRisesToHalfOpacityAndStays) {
    FlightScene s;
    auto& flight = s.shoot(11);
    Renderer& body = *flight.object().get<Renderer>();
    auto& fade = *flight.object().get<fade_in_out>();
    s.t.step();
    // A longer flight keeps the bullet, and the tint on it, alive until the rise is finished.
    flight.time_of_lerper = 30.0f;
    EXPECT_TRUE(fade.is_fade_out);
    const float first = body.get_color(fade_in_out::tint_name).a;
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 0.5f);
    ASSERT_TRUE(s.t.step_until([&] { return !fade.is_fade_out; }, 2000));
    // Another half second shows that the opacity rests at 0.5 instead of falling back or climbing
    // on.
    s.t.step(30);
    EXPECT_NEAR(body.get_color(fade_in_out::tint_name).a, 0.5f, 0.01f);
    // The fade changes the opacity alone and leaves the colour as it was set.
    EXPECT_EQ(Vec3(body.get_color(fade_in_out::tint_name)), Vec3(fade.start_color));
}

// A scene left in mid-flight would leave the static flag up, and the next mission would take its
// fire button for blocked. The setter lowers it while the scene is being built.
TEST(BulletCamera, FlagClearedWhenAMissionSceneStarts) {
    golden_effect_controller::is_golden_bullet = true;
    TestWorld t;
    t.build([](World& w) { w.create("setter").add<golden_bullet_setter>(); });
    EXPECT_FALSE(golden_effect_controller::is_golden_bullet);
}

// The range mission's rig for the automatic shot: the player with the look controllers and
// the view camera, the objects hidden while aiming, and ring-target centres.
struct GuidedScene {
    TestWorld t;
    Object* player = nullptr;
    MessageLog* inputs = nullptr;
    MouseLook* look = nullptr;
    FPSController* controller = nullptr;
    Camera* view = nullptr;
    Object* hud = nullptr;
    guided_golden_shot* guide = nullptr;
    std::vector<Object*> heads;

    explicit GuidedScene(const std::vector<Vec3>& head_positions) {
        // Both flags are static, so values left by another scene would change which buttons the
        // guide presses.
        guided_golden_shot::is_auto_shot = false;
        Gun::Zooming = false;
        t.build([&](World& w) {
            player = &w.create("Player");
            player->set_tag("Player");
            inputs = &player->add<MessageLog>();
            look = &player->add<MouseLook>();
            controller = &player->add<FPSController>();
            Object& eye = w.create("MainCamera", player);
            eye.set_tag("MainCamera");
            view = &eye.add<Camera>();
            hud = &w.create("shoot_button");
            for (const Vec3& p : head_positions) {
                Object& head = w.create("head");
                head.set_tag("head");
                head.transform().set_position(p);
                heads.push_back(&head);
            }
            guide = &w.create("guide").add<guided_golden_shot>();
            guide->objs_to_disable = {hud->ref()};
        });
    }
    // Compares directions from the camera and not distances, so any point on the line of sight
    // counts as aimed at.
    bool aimed_at(const Object& head) const {
        const Vec3 to = glm::normalize(head.transform().position() - view->transform().position());
        return math::angle(view->transform().forward(), to) < 0.01f;
    }
};

TEST(GuidedShot, AimsAtTheHeadNearestTheLineOfSightZoomsAndFires) {
    for (bool zoomed : {false, true}) {
        // The choice goes by angle, not distance. The second and fourth heads share one line,
        // about 2 degrees off the view (3.6 across at 100 ahead, 7.2 at 200). The third is the
        // closest in space but about 14 degrees off, and the first about 17.
        GuidedScene s({{30.0f, 0.0f, 100.0f}, {2.0f, 3.0f, 100.0f}, {-5.0f, 0.0f, 20.0f}, {4.0f, 6.0f, 200.0f}});
        Gun::Zooming = zoomed;
        s.guide->play_golden_shot();
        EXPECT_TRUE(guided_golden_shot::is_auto_shot);
        EXPECT_FALSE(s.hud->active_self());

        // The player keeps control for the first 0.08 s; the look controls are switched off within
        // the next ten frames, before the view is turned.
        s.t.step_seconds(0.08f);
        EXPECT_TRUE(s.look->enabled());
        ASSERT_TRUE(s.t.step_until([&] { return !s.look->enabled(); }, 10));
        EXPECT_FALSE(s.controller->enabled());
        s.t.step();
        EXPECT_TRUE(s.aimed_at(*s.heads[1]));
        EXPECT_TRUE(s.inputs->calls.empty());

        // The automatic shot goes through the same message as the player's fire button, so the
        // rifle's own rules apply to it. It was requested before the first frame, which makes the
        // world clock at this moment its delay.
        ASSERT_TRUE(s.t.step_until([&] { return s.inputs->count("shoot_pressed") == 1; }, 60));
        const double fired_at = s.t.world().time().now;
        EXPECT_GE(fired_at, 0.4);
        EXPECT_LT(fired_at, 0.45);
        using Calls = std::vector<std::string>;
        // The zoom press is a toggle: sent with the scope already up it would lower it, so the
        // guide leaves it out.
        const Calls expected = zoomed ? Calls{"shoot_pressed"} : Calls{"zoom_pressed", "shoot_pressed"};
        EXPECT_EQ(s.inputs->calls, expected);
        EXPECT_TRUE(s.hud->active_self());
        EXPECT_TRUE(s.look->enabled());
        EXPECT_TRUE(s.controller->enabled());
        EXPECT_TRUE(guided_golden_shot::is_auto_shot);

        // The flag outlasts the press, so the hit that follows still finds it up. It is up 0.15 s
        // after the shot and down by 0.25 s.
        s.t.step_seconds(0.15f);
        EXPECT_TRUE(guided_golden_shot::is_auto_shot);
        s.t.step_seconds(0.1f);
        EXPECT_FALSE(guided_golden_shot::is_auto_shot);
    }
}

TEST(GuidedShot, WithNoHeadTheHiddenObjectsComeBack) {
    GuidedScene s({});
    // An empty reference in the list has to be passed over both when the objects are hidden and
    // when they are shown again.
    s.guide->objs_to_disable.push_back(ObjectRef{});
    s.guide->play_golden_shot();
    EXPECT_TRUE(s.t.logged("guided_golden_shot Error : Obj not found"));
    EXPECT_TRUE(s.hud->active_self());
    EXPECT_FALSE(guided_golden_shot::is_auto_shot);
    // Nothing may be left scheduled: a second later no button has been pressed and the player
    // still has the look controls.
    s.t.step_seconds(1.0f);
    EXPECT_TRUE(s.inputs->calls.empty());
    EXPECT_TRUE(s.look->enabled());
}

// Exactly one object with the current enemy tag makes the next bullet golden; none or two do not.
// The boss has another tag and is not counted until the tag is changed to "boss", after which the
// soldiers no longer matter.
TEST(BulletSettings, GoldenBulletOnlyForTheLastEnemy) {
    for (int enemies : {0, 1, 2}) {
        TestWorld t;
        t.build([&](World& w) {
            for (int i = 0; i < enemies; ++i) w.create("soldier").set_tag("enemy_soldier");
            w.create("boss").set_tag("boss");
        });
        bullet_manager& settings = bullet_manager::Instance(t.world());
        EXPECT_EQ(settings.should_golden_bullet(), enemies == 1) << enemies;
        settings.set_enemy_tag("");
        EXPECT_EQ(settings.enemy_tag, "enemy_soldier");
        settings.set_enemy_tag("boss");
        EXPECT_TRUE(settings.should_golden_bullet());
        // Instance hands back the same object on later calls, so a tag set through one call is
        // seen by the others.
        EXPECT_EQ(&bullet_manager::Instance(t.world()), &settings);
    }
}

TEST(BulletMovers, SimpleBulletHurtsItsEnemyAndIsRemovedEvenWhenTheEnemyIsGone) {
    for (bool enemy_gone : {false, true}) {
        TestWorld t;
        Object* enemy = nullptr;
        MessageLog* hurt = nullptr;
        ObjectRef bullet;
        t.build([&](World& w) {
            enemy = &w.create("soldier");
            enemy->set_tag("enemy");
            hurt = &enemy->add<MessageLog>();
            Object& b = w.create("bullet");
            b.add<simple_bullet_mover>();
            bullet = b.ref();
        });
        bullet_manager::Instance(t.world()).set_bullet_damage_capacity(40.0f);
        t.world().send_message(*bullet, "set_final_target", Vec3(0.0f, 0.0f, 50.0f));
        t.world().send_message(*bullet, "set_final_gb", enemy->ref());
        // Destroyed after the bullet has been given it, so the bullet is left holding an empty
        // reference. The log dies with the enemy, which is why it is read below in the other case
        // alone.
        if (enemy_gone) t.world().destroy(*enemy);
        // Two frames cover about 33 of the 50 units, so the bullet is still on its way; a third
        // brings it to the target.
        t.step(2);
        EXPECT_TRUE(bullet) << "a frame moves it 1000/60 units";
        ASSERT_TRUE(t.step_until([&] { return !bullet; }, 10)) << enemy_gone;
        if (!enemy_gone) {
            EXPECT_EQ(hurt->calls, std::vector<std::string>{"damage_is:40"});
        }
    }
}

TEST(SlideIn, FinishesWithinFortyFramesInDeepSlowMotion) {
    TestWorld t;
    Object* pop_up = nullptr;
    Object* next = nullptr;
    curveMove* slide = nullptr;
    const Vec3 home(10.0f, 5.0f, 0.0f);
    t.build([&](World& w) {
        pop_up = &w.create("pop_up");
        pop_up->transform().set_position(home);
        slide = &pop_up->add<curveMove>();
        next = &w.create("next");
        slide->next_obj = {next->ref()};
    });
    // The first frame takes the object's own position as the place the slide has to end at.
    t.step();
    EXPECT_EQ(slide->targetToReach, home);
    ASSERT_TRUE(t.step_until([&] { return slide->incrementStep >= 1.0f; }, 200));
    EXPECT_TRUE(next->active_self());

    // Switching the object off and on starts the slide over: it jumps back by quickSlideDistance,
    // and the next object is hidden until it has arrived.
    pop_up->set_active(false);
    t.set_time_scale(0.1f);
    pop_up->set_active(true);
    const Vec3 back = slide->targetToReach;
    EXPECT_FALSE(next->active_self());
    EXPECT_TRUE(math::approx(pop_up->transform().position(), back + slide->quickSlideDistance));
    // Forty frames at a tenth of normal speed are about 0.07 s of game time, so a slide driven by
    // scaled time at its usual pace would hardly have moved.
    t.step(40);
    EXPECT_GE(slide->incrementStep, 1.0f);
    EXPECT_TRUE(next->active_self());
    EXPECT_TRUE(math::approx(pop_up->transform().position(), back));
}

TEST(SlideIn, CurveReadsStraightLinesBetweenKeys) {
    const curve ease{{{0.0f, 0.0f}, {0.5f, 0.8f}, {1.0f, 1.0f}}};
    struct Case {
        float time, value;
    };
    // 0.25 is halfway to the key at 0.5 and gives half of 0.8; 0.75 is halfway between 0.8 and 1
    // and gives 0.9. Times outside the keys take the value of the nearest end.
    for (const Case& c :
         {Case{-1.0f, 0.0f}, Case{0.25f, 0.4f}, Case{0.5f, 0.8f}, Case{0.75f, 0.9f}, Case{2.0f, 1.0f}}) {
        EXPECT_NEAR(ease.evaluate(c.time), c.value, 1e-6f) << c.time;
    }
    // With no keys there is nothing to interpolate, and the result is 0.
    EXPECT_EQ(curve{}.evaluate(0.5f), 0.0f);
}

TEST(ScratchMark, DrawsItselfThenStretches) {
    TestWorld t;
    Object* mark = nullptr;
    Image* line = nullptr;
    scratch_effect* effect = nullptr;
    t.build([&](World& w) {
        mark = &w.create("scratch");
        effect = &mark->add<scratch_effect>();
        line = &w.create("line", mark).add<Image>();
        effect->child_image = line->ref<Image>();
    });
    t.step();
    // The final scale is chosen within a range when the effect starts, so the test checks the
    // range here and compares with the chosen value at the end.
    EXPECT_GE(effect->final_scale.x, 2.5f);
    EXPECT_LE(effect->final_scale.x, 3.0f);
    EXPECT_GE(effect->final_scale.y, 1.0f);
    EXPECT_LE(effect->final_scale.y, 1.3f);
    t.step_seconds(0.2f);
    EXPECT_LT(line->fill_amount(), 1.0f);
    // The two stages do not overlap: the mark keeps its own scale while the line is still being
    // drawn, and stretches once the line is full.
    EXPECT_EQ(mark->transform().local_scale(), Vec3(1.0f));
    t.step_seconds(0.1f);
    EXPECT_GT(line->fill_amount(), 0.99f);
    t.step_seconds(1.6f);
    EXPECT_TRUE(math::approx(mark->transform().local_scale(), effect->final_scale));
}

// The bullet camera in the shipped mission scene, level 1 (15 points with 5 bullets, boards of
// radius 0.6 at 25 m), and what the player may do while it flies. The look controls are off so
// the test points the view itself.
class FlightInMission : public mission_test::ShippedLevelOne {
protected:
    // Looked up afresh at each call, since a restart replaces the scene's objects and a scored
    // board is destroyed; a pointer kept across either would dangle.
    InGameGUI& gui() { return *t.world().find_with_tag("ingamegui")->get<InGameGUI>(); }
    GameManager& manager() { return *t.world().find_with_tag("ingamegui")->get<GameManager>(); }
    Object& player() { return *t.world().find_with_tag("Player"); }
    Gun& gun() { return *player().get<GunHanddle>()->CurrentGun; }
    Object& board() { return *t.world().find_with_tag("shooting_target"); }
    static bool flying() { return golden_effect_controller::is_golden_bullet; }

    // Has to be called again after a restart, because the new scene comes with a new player whose
    // look controls are on.
    void start() {
        ASSERT_TRUE(t.press("tap_to_start"));
        t.step();
        ASSERT_EQ(gui().Mode, 0);
        player().get<MouseLook>()->set_enabled(false);
        player().get<FPSController>()->set_enabled(false);
    }
    // Points the view at `target`, `off` of its outer radius right of the centre.
    void aim(Object& target, float off = 0.0f) {
        const Vec3 centre = target.get<target_controller>()->center_transform->transform().position();
        const float radius = target.get<cal_board_score>()->distances.back();
        // With the outer radius of 0.6, an offset of 0.5 points the view 0.3 to the right of the
        // centre, well inside the board but outside the rings worth 10 and 11.
        Camera::main(t.world())->transform().look_at(centre + target.transform().right() * (off * radius));
    }
    // Waits until the rifle would take a press, then presses the fire button.
    void fire() {
        // A press while the rifle is still cycling would be lost, and a test expecting no shot
        // would then pass for the wrong reason.
        ASSERT_TRUE(t.step_until([&] { return ready(); }, 600)) << "the rifle never became ready";
        ASSERT_TRUE(t.press("shoot_btn"));
    }
    bool ready() { return gun().chambered(); }
    // A centre shot on the first board, and its flight to the end.
    void score_centre_shot() {
        aim(board());
        fire();
        ASSERT_TRUE(flying());
        // Waits for the flag and not for the score, so on return the ride camera is gone too and
        // the rifle may fire again.
        ASSERT_TRUE(t.step_until([] { return !flying(); }, 1200));
    }
    void run_out_of_time() {
        // So little time is left that the next frame uses it up, and the ordinary time-out path
        // runs instead of the result being forced.
        time_controller::time_left = 1e-4f;
        t.step();
        ASSERT_TRUE(manager().is_game_ended()) << "the time-out is reported";
        ASSERT_FALSE(manager().is_game_status);
    }
    void escape() {
        // Down and up fall before the same frame, which is still seen as one press.
        t.input().key_down("Escape");
        t.input().key_up("Escape");
        t.step();
    }
};

TEST_F(FlightInMission, OnceTheTimeIsOutTheFireButtonDoesNothing) {
    start();
    score_centre_shot();
    // 11 of the 15 points needed: the mission is not won yet, but one more hit would win it, so a
    // shot slipping through would change the result.
    ASSERT_EQ(gui().current_score, 11);
    run_out_of_time();

    const int bullets = gui().bullet_remaining;
    aim(board());
    fire();
    t.step();
    EXPECT_EQ(gui().bullet_remaining, bullets);
    EXPECT_FALSE(flying());
    // Gives the results time to come up, and a late hit time to count if the rifle had fired after
    // all.
    t.step_seconds(3.0f);
    EXPECT_EQ(gui().current_score, 11);
    EXPECT_EQ(gui().Mode, 2);
    EXPECT_FALSE(gui().game_status) << "a shot after the time-out cannot win";
}

// The bullet left before the clock ran out, so its 11 points count: 11 + 11 = 22 passes the 15
// needed and turns the time-out's loss into a win. What matters is when the shot was fired, not
// when it lands.
TEST_F(FlightInMission, AFlightUnderWayAtTheTimeOutStillScoresAndWinsAndThenTheRifleIsStill) {
    start();
    gun().AmmoIn = 5;  // no bolt cycle keeps the rifle busy until the results
    score_centre_shot();
    aim(board());
    fire();
    ASSERT_TRUE(flying());
    run_out_of_time();
    ASSERT_TRUE(t.step_until([] { return !flying(); }, 1200));
    EXPECT_EQ(gui().current_score, 22);
    EXPECT_TRUE(manager().is_game_status);

    // From here the rifle is ready and has rounds, so if no bullet is spent it is the decided
    // outcome that stops it.
    const int bullets = gui().bullet_remaining;
    aim(board());
    fire();
    t.step();
    EXPECT_EQ(gui().bullet_remaining, bullets) << "the outcome is decided";
    t.step_seconds(3.0f);
    EXPECT_EQ(gui().Mode, 2);
    EXPECT_TRUE(gui().game_status);
}

TEST_F(FlightInMission, WhileTheBulletCameraRunsTheFireButtonDoesNothing) {
    start();
    // A rifle with rounds in its magazine and ready again long before the flight ends.
    gun().AmmoIn = 5;
    gun().CooldownTime = 0.05f;
    Object& target = board();
    // Kept as a reference because the board is destroyed on arrival; it has to be there before
    // that and gone after.
    const ObjectRef hit_board = target.ref();
    aim(target);
    fire();
    ASSERT_TRUE(flying());
    const int bullets = gui().bullet_remaining;
    // Off the centre: a ring that would score and remove the board at once.
    aim(target, 0.5f);
    // Rules out the rifle's own cooldown as the reason for the ignored press: it is ready while
    // the flight is still on.
    ASSERT_TRUE(t.step_until([&] { return ready(); }, 600));
    ASSERT_TRUE(flying());
    // The in-mission panel with the button is out of the way during the flight; the press the
    // button would send still does nothing.
    EXPECT_FALSE(t.named("shoot_btn").active_in_hierarchy());
    // Sent straight to the player, since a hidden button cannot be tapped; the block has to hold
    // in the code that receives the press as well.
    t.world().send_message(player(), "shoot_pressed");
    t.step();
    EXPECT_EQ(gui().bullet_remaining, bullets);
    EXPECT_TRUE(hit_board);

    ASSERT_TRUE(t.step_until([] { return !flying(); }, 1200));
    EXPECT_EQ(gui().current_score, 11) << "the flight's 11 is scored";
    EXPECT_FALSE(hit_board);
}

TEST_F(FlightInMission, TheScopeComesBackOnArrivalOnlyIfTheRifleIsStillZoomed) {
    start();
    ASSERT_TRUE(t.press("zoom_btn"));
    Object& scope = t.named("zoom_panel");
    Object& cross_hair = t.named("non_zoom_panel");
    // The first flight is left alone with the scope up, and the scope must come back. Its 11
    // points are short of the 15, so the mission goes on to the second shot.
    score_centre_shot();
    EXPECT_TRUE(Gun::Zooming);
    EXPECT_TRUE(scope.active_self());

    aim(board());
    fire();
    ASSERT_TRUE(flying());
    EXPECT_FALSE(scope.active_self()) << "the flight hides the scope";
    // Seeing no scope, the player taps the scope button: that lowers it.
    ASSERT_TRUE(t.press("zoom_btn"));
    // On arrival the flight looks at whether the rifle is zoomed now and not at what it hid at the
    // start, so the scope stays down and the cross hair is shown.
    ASSERT_TRUE(t.step_until([] { return !flying(); }, 1200));
    EXPECT_FALSE(Gun::Zooming);
    EXPECT_FALSE(scope.active_self());
    EXPECT_TRUE(cross_hair.active_self());
}

TEST_F(FlightInMission, RaisingTheScopeDuringTheFlightShowsItOnlyOnArrival) {
    start();
    Object& scope = t.named("zoom_panel");
    aim(board());
    fire();
    ASSERT_TRUE(flying());
    ASSERT_TRUE(t.press("zoom_btn"));
    EXPECT_TRUE(Gun::Zooming);
    EXPECT_FALSE(scope.active_self()) << "the scope picture would cover the ride camera's view";
    // Stops at whichever comes first, the scope or the flight's end. A scope shown too early would
    // stop the wait before the 11 points are in, and the next check would fail.
    ASSERT_TRUE(t.step_until([&] { return !flying() || scope.active_self(); }, 1200));
    EXPECT_EQ(gui().current_score, 11) << "the scope came back before the flight arrived";
    EXPECT_TRUE(scope.active_self());
}

TEST_F(FlightInMission, ResumeDuringTheFlightGoesBackToItsSlowMotion) {
    start();
    aim(board());
    fire();
    // Ten frames in, the scale has left its starting 0.5 but not reached 0.1, so it can be told
    // from both ends and from normal speed.
    t.step(10);
    const float slow = t.world().time().scale;
    ASSERT_LT(slow, 0.5f);
    ASSERT_GT(slow, 0.1f);

    escape();
    ASSERT_EQ(gui().Mode, 1);
    EXPECT_EQ(t.world().time().scale, 0.0f);
    // Frames spent paused must not move the slow motion on, so the scale after resuming is
    // compared with the one from before the pause.
    t.step(60);
    ASSERT_TRUE(t.press("resume_btn"));
    EXPECT_EQ(gui().Mode, 0);
    EXPECT_FLOAT_EQ(t.world().time().scale, slow);

    ASSERT_TRUE(t.step_until([] { return !flying(); }, 1200));
    EXPECT_EQ(gui().current_score, 11);
    EXPECT_EQ(t.world().time().scale, 1.0f);
}

TEST_F(FlightInMission, AnAutomaticShotCutShortByARestartLeavesTheNextMissionsFirstHitAlone) {
    start();
    t.world().find_all<guided_golden_shot>().front()->play_golden_shot();
    // The automatic shot fires about 0.4 s after it is asked for, so at 0.2 s it is under way with
    // its flag up and nothing fired.
    t.step_seconds(0.2f);
    ASSERT_TRUE(guided_golden_shot::is_auto_shot);
    escape();
    ASSERT_TRUE(t.press("restart_btn"));
    ASSERT_TRUE(pass_loading_screen());
    // The reloaded mission waits for its tap again. The static flag has outlived the scene that
    // would have lowered it, so the new one must begin with it down.
    ASSERT_EQ(gui().Mode, -1);

    start();
    // An off-centre aim shows the difference: with the flag still up this hit would be treated as
    // a centre shot and start a flight, while on its own it scores its ring, below 10.
    aim(board(), 0.5f);
    fire();
    t.step();
    EXPECT_FALSE(flying()) << "scored by its ring, not as a centre hit";
    EXPECT_GT(gui().current_score, 0);
    EXPECT_LT(gui().current_score, 10);
}

}  // namespace
}  // namespace bc
