/*
 * Tests the rifle from the press to its result: when a press counts, what the shot meets, which
 * cues and scores follow, and how zoom, reload and tracers behave. The Range fixture builds a
 * shooting range with the real rifle, rules and board, while small recording behaviours take the
 * place of the voice cues, score pop-up, magazine display and bullet camera. A test fires through
 * the fixture, which waits until the rifle is ready, or calls Shoot directly to try a press at a
 * bad moment, and then reads the recorded messages and the rifle's public state. Several rifle
 * flags are statics, so each Range resets them first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/board_template.h"
#include "content/level_data.h"
#include "content/level_templates.h"
#include "content/rifle_templates.h"
#include "core/InGameGUI.h"
#include "core/game_data.h"
#include "platform/media/audio_source.h"
#include "platform/media/camera.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/slider.h"
#include "support/test_world.h"
#include "weapon/Gun.h"
#include "weapon/golden_effect_controller.h"
#include "weapon/guided_golden_shot.h"
#include "weapon/tracer_mover.h"

namespace bc {
namespace {

using test::TestWorld;

// Stands in for the voice cues, the score pop-up, the magazine display, a board's log and a
// soldier: keeps every message it hears as "name" or "name:argument".
class Recorder : public Behaviour {
    BC_BEHAVIOUR(Recorder, Behaviour)
public:
    std::vector<std::string> calls;
    // Matches the whole entry, so a message with an argument is counted only when the argument is
    // part of the text asked for.
    int count(std::string_view call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

    void play_dont_waste_bullet() { calls.emplace_back("play_dont_waste_bullet"); }
    void play_you_spotted() { calls.emplace_back("play_you_spotted"); }
    void play_hit_sound() { calls.emplace_back("play_hit_sound"); }
    void start_shooting() { calls.emplace_back("start_shooting"); }
    void set_text(int n) { calls.push_back("set_text:" + std::to_string(n)); }
    void set_bullet_active(int n) { calls.push_back("set_bullet_active:" + std::to_string(n)); }
    void bullet_hit_score(int n) { calls.push_back("bullet_hit_score:" + std::to_string(n)); }
    void on_trigger_enter(Collider& other) override { calls.push_back("entered_by:" + other.object().tag()); }
};
// A message sent by name reaches the class only through this list, so a new recording method needs
// an entry here too. on_trigger_enter is a virtual override and needs none.
BC_MESSAGES(Recorder, BC_HANDLER(Recorder, play_dont_waste_bullet), BC_HANDLER(Recorder, play_you_spotted),
            BC_HANDLER(Recorder, play_hit_sound), BC_HANDLER(Recorder, start_shooting), BC_HANDLER(Recorder, set_text),
            BC_HANDLER(Recorder, set_bullet_active), BC_HANDLER(Recorder, bullet_hit_score))

// Stands in for the bullet camera: keeps the three messages the rifle sends it, in order.
class GoldenStandIn : public Behaviour {
    BC_BEHAVIOUR(GoldenStandIn, Behaviour)
public:
    // Keeps the sequence as well as the values, because the rifle is expected to send the target,
    // then the board, then the score.
    std::vector<std::string> order;
    Vec3 target{0.0f};
    ObjectRef board;
    int score = 0;

    void set_final_target(Vec3 p) {
        order.emplace_back("set_final_target");
        target = p;
    }
    void set_final_gb(ObjectRef o) {
        order.emplace_back("set_final_gb");
        board = o;
    }
    void set_final_score(int s) {
        order.emplace_back("set_final_score");
        score = s;
    }
};
BC_MESSAGES(GoldenStandIn, BC_HANDLER(GoldenStandIn, set_final_target), BC_HANDLER(GoldenStandIn, set_final_gb),
            BC_HANDLER(GoldenStandIn, set_final_score))

constexpr const char* golden_name = "golden_stand_in";
const Vec3 golden_marker{0.0f, -0.1f, 0.5f};

// A blocker and an other obstacle have the same shape and place; only the tag differs, and the
// rifle treats the two misses differently.
enum class Obstacle { none, blocker, other };

// Tests fill this with designated initialisers, which must follow the order of declaration, so
// moving a field can break their calls.
struct RangeSetup {
    bool board = true;
    // The shot meets the board this far left of and below its centre.
    float board_x = 0.0f;
    float board_y = 0.0f;
    Obstacle obstacle = Obstacle::none;
    int clip_size = 5;
    int zoom = 1;
    bool golden_template = true;
};

// A range: the view camera at the origin looking +Z, rifle 1 on it, a board 20 m ahead, the
// real mission rules with a score pop-up, the voice cues and the magazine display.
class Range {
public:
    explicit Range(RangeSetup s = {}) {
        // These statics keep their values from test to test, so they are cleared before the scene
        // is built. A test that wants one of them set must do so after it constructs the Range.
        Gun::Zooming = false;
        Gun::IndexZoom = 0;
        guided_golden_shot::is_auto_shot = false;
        golden_effect_controller::is_golden_bullet = false;
        t.build([&](World& w) { make_scene(w, s); });
        t.step(30);  // the first shot needs FireRate seconds of game time
    }

    // Waits until the rifle takes a press, then presses.
    void fire() {
        // A failed assertion here returns only from this helper: the press is skipped and the
        // failure recorded, but the calling test goes on.
        ASSERT_TRUE(t.step_until([&] { return ready(); }, 600)) << "the rifle never became ready";
        gun->Shoot();
    }
    bool ready() { return gun->chambered(); }
    // The scene sets no bullet allowance, so the count starts at 0 and goes down by one with each
    // shot; its negative is the number of shots fired.
    int shots() const { return -rules->bullet_remaining; }
    std::vector<GoldenStandIn*> golden() { return t.world().find_all<GoldenStandIn>(); }

    TestWorld t;
    Gun* gun = nullptr;
    Camera* view = nullptr;
    InGameGUI* rules = nullptr;
    Recorder* voice = nullptr;
    Recorder* popup = nullptr;
    Recorder* magazine = nullptr;
    // This and board stay null when the range is set up without a board, as obstacle does without
    // an obstacle.
    Recorder* board_log = nullptr;
    Object* board = nullptr;
    Object* obstacle = nullptr;
    Object* zoom_panel = nullptr;
    Object* non_zoom_panel = nullptr;
    Slider* slider = nullptr;

private:
    void make_scene(World& w, const RangeSetup& s) {
        register_rifle_templates(w);
        if (s.golden_template) {
            w.templates().add(golden_name, [](World& world) -> Object& {
                Object& o = world.create("golden");
                o.add<GoldenStandIn>();
                return o;
            });
        }
        game_data& data = game_data::Instance(w);
        // The clip size and the zoom level come from the shared game data, so they are set before
        // the rifle is made.
        data.ist_clip_size = s.clip_size;
        data.zoom = s.zoom;

        Object& camera = w.create("view");
        camera.set_tag("MainCamera");
        view = &camera.add<Camera>();

        Object& gui = w.create("rules");
        gui.set_tag("ingamegui");
        rules = &gui.add<InGameGUI>();
        Object& score_popup = w.create("score_popup");
        popup = &score_popup.add<Recorder>();
        rules->score_text_obj = score_popup.ref();

        // The camera, the rules and the cues carry tags, while the display, the panels and the
        // slider are handed to the rifle by reference further down.
        Object& cues = w.create("cues");
        cues.set_tag("interactive_sound");
        voice = &cues.add<Recorder>();
        Object& display = w.create("clip_size_panel");
        magazine = &display.add<Recorder>();
        zoom_panel = &w.create("zoom_panel");
        non_zoom_panel = &w.create("non_zoom_panel");
        slider = &w.create("zoom_slider").add<Slider>();

        Object& marker = w.create("golden_bullet_pos");
        marker.transform().set_position(golden_marker);
        // The rifle gets the name of the bullet camera's template, not an object. A test can
        // therefore leave the template unregistered to see what the rifle does without it.
        gun = make_rifle(w, 1).get<Gun>();
        gun->NormalCamera = view->ref<Camera>();
        gun->golden_bullet_obj = golden_name;
        gun->golden_bullet_pos = marker.ref();
        gun->clip_size_panel = display.ref();
        gun->zoom_panel = zoom_panel->ref();
        gun->non_zoom_panel = non_zoom_panel->ref();
        gun->zoom_slider = slider->ref<Slider>();

        if (s.board) {
            board = &make_board(w, 1.0f);
            board->transform().set_position(Vec3(s.board_x, s.board_y, 20.0f));
            board_log = &board->add<Recorder>();
        }
        if (s.obstacle != Obstacle::none) {
            obstacle = &w.create("obstacle");
            obstacle->transform().set_position(Vec3(0.0f, 0.0f, 10.0f));
            // The box is 0.2 m deep and centred at 10 m, so its near face is at 9.9 m. It covers
            // the line of fire halfway to the board.
            obstacle->add<BoxCollider>(Vec3(2.0f, 2.0f, 0.2f));
            if (s.obstacle == Obstacle::blocker) obstacle->set_tag("blocker");
        }
    }
};

TEST(Rifle, PressesCountOnlyWhenTheRifleIsReady) {
    Range r({.board = false, .clip_size = 2});
    Gun& gun = *r.gun;

    // Pressed directly, as the constructor has already waited long enough for the first shot. One
    // of the two rounds is left in the magazine.
    gun.Shoot();
    EXPECT_EQ(r.shots(), 1);
    EXPECT_EQ(gun.gunState, Gun::state_cooling);
    EXPECT_EQ(r.magazine->calls.back(), "set_bullet_active:1");
    gun.Shoot();
    EXPECT_EQ(r.shots(), 1) << "within FireRate";
    // FireRate has now passed, so only the cooling state can refuse the next press.
    r.t.step_seconds(gun.FireRate + 0.05f);
    gun.Shoot();
    EXPECT_EQ(r.shots(), 1) << "during the cool-down";

    r.fire();
    EXPECT_EQ(r.shots(), 2);
    EXPECT_EQ(gun.AmmoIn, 0);
    // The second shot emptied the magazine, so the cool-down leads into the bolt cycle, which
    // takes one magazine from Clip and refills AmmoIn with 2.
    ASSERT_TRUE(r.t.step_until([&] { return gun.gunState == Gun::state_bolt; }, 200));
    EXPECT_EQ(gun.Clip, 29) << "the bolt cycle costs one magazine";
    r.t.step_seconds(0.3f);
    gun.Shoot();
    EXPECT_EQ(r.shots(), 2) << "during the bolt cycle";

    ASSERT_TRUE(r.t.step_until([&] { return gun.gunState == Gun::state_ready; }, 200));
    EXPECT_EQ(gun.AmmoIn, 2) << "the bolt refills the magazine to the clip size";
    EXPECT_EQ(r.magazine->calls.back(), "set_bullet_active:2");
    Object* shell = r.t.world().find("Shell");
    ASSERT_NE(shell, nullptr) << "the bolt ejects a case";
    EXPECT_NE(shell->get<RigidBody>(), nullptr);
    // The case lies on the layer that shots leave out, so it cannot stop a later bullet.
    EXPECT_EQ(shell->layer(), Gun::ignored_layer);
    r.t.step_seconds(Gun::shell_life);
    EXPECT_EQ(r.t.world().find("Shell"), nullptr) << "the case is removed after 5 s";

    gun.Reload();
    r.t.step(2);
    EXPECT_EQ(gun.gunState, Gun::state_reloading);
    // Waits out FireRate again, so that the refused press is due to the reload alone.
    r.t.step_seconds(gun.FireRate + 0.05f);
    gun.Shoot();
    EXPECT_EQ(r.shots(), 2) << "during the reload";
    r.fire();
    EXPECT_EQ(r.shots(), 3) << "ready again after the reload";
    EXPECT_EQ(gun.Clip, gun.ClipSize);
}

// What two shots in a row at the same obstacle should leave behind.
struct MissCase {
    const char* name;
    Obstacle obstacle;
    bool board;
    int cues_after_two;   // "play_dont_waste_bullet" after two misses
    int consecutive;      // cons_bullet_miss after two misses
    bool tracer;
};

TEST(Rifle, MissesCueByWhatTheShotMet) {
    // A shot into empty sky counts as missed but gives no cue and does not add to the consecutive
    // misses. A blocker gives a cue each time. Another object gives a cue on the first miss and
    // after that only on a draw, and it gets no tracer.
    for (const MissCase& c : {MissCase{"empty sky", Obstacle::none, false, 0, 0, true},
                              MissCase{"blocker", Obstacle::blocker, true, 2, 2, true},
                              MissCase{"other object", Obstacle::other, true, 1, 2, false}}) {
        SCOPED_TRACE(c.name);
        Range r({.board = c.board, .obstacle = c.obstacle});
        // The second miss on another object draws 1: no cue.
        r.t.world().random().feed({1.0});

        r.fire();
        EXPECT_EQ(r.voice->count("play_dont_waste_bullet"), c.cues_after_two > 0 ? 1 : 0) << "first miss";
        EXPECT_EQ(r.popup->calls, std::vector<std::string>{"set_text:0"}) << "a miss adds 0";
        Object* tracer = r.t.world().find_with_tag("Bullet");
        EXPECT_EQ(tracer != nullptr, c.tracer);
        if (tracer) {
            // The dot product of two unit vectors is 1 when they point the same way, so the tracer
            // must fly along the line of view.
            EXPECT_GT(glm::dot(tracer->transform().forward(), r.view->transform().forward()), 0.9999f);
            EXPECT_NE(tracer->get<tracer_mover>(), nullptr);
        }
        r.fire();
        EXPECT_EQ(r.voice->count("play_dont_waste_bullet"), c.cues_after_two);
        EXPECT_EQ(r.gun->bullet_missed, 2);
        EXPECT_EQ(r.gun->cons_bullet_miss, c.consecutive);
        // Null in the empty sky case, which has no board.
        if (r.board_log) {
            EXPECT_TRUE(r.board_log->calls.empty()) << "the board is never told of a miss";
        }
    }
}

TEST(Rifle, LaterMissesOnOtherObjectsCueOnAFairDraw) {
    Range r({.obstacle = Obstacle::other});
    r.fire();
    ASSERT_EQ(r.voice->count("play_dont_waste_bullet"), 1);
    // The first miss has already given its cue without a draw. Of these four, the two draws of 0
    // give one and the two draws of 1 do not, so the total is 1 + 2 = 3.
    for (double draw : {1.0, 0.0, 1.0, 0.0}) {
        r.t.world().random().feed({draw});
        r.fire();
    }
    EXPECT_EQ(r.voice->count("play_dont_waste_bullet"), 3);
}

// The rifle knows a blocker by its tag: every obstacle of the shipped levels that the shot
// meets must carry it, or no shot is ever a blocker miss.
TEST(Rifle, EveryShippedObstacleStopsTheShotAsABlocker) {
    const LevelData data = load_level_data(default_level_file());
    int obstacles = 0;
    for (const LevelRecord& level : data.levels) {
        if (level.blockers.empty()) continue;
        TestWorld t;
        t.build([&](World& w) {
            register_level_templates(w, data);
            w.instantiate(level_template_name(level.level), Vec3(0.0f), math::identity());
        });
        for (const BlockerPlacement& b : level.blockers) {
            const Vec3 to = b.position - level.player_start_pos;
            // The mask has every layer bit set except the ignored one. The ray starts where the
            // player stands and aims at the obstacle's own position.
            const auto hit = t.world().system<Physics>().raycast(level.player_start_pos, glm::normalize(to),
                                                                 Gun::shot_range, ~(1u << Gun::ignored_layer));
            ASSERT_TRUE(hit) << "level " << level.level;
            // The ray reports the first thing it meets, which may be something standing in front
            // of this obstacle; that too must carry the tag.
            EXPECT_EQ(hit->object->tag(), "blocker") << "level " << level.level << ": " << hit->object->name();
            ++obstacles;
        }
    }
    // Keeps the test from passing without a single check if the level data held no obstacles.
    EXPECT_GT(obstacles, 0);
}

TEST(Rifle, TracerIsRemovedAfterItsLifetimeAndStopsOnTheBlocker) {
    Range r({.obstacle = Obstacle::blocker});
    r.fire();
    Object* tracer = r.t.world().find_with_tag("Bullet");
    ASSERT_NE(tracer, nullptr);
    // Taken while the tracer lives, since the plain pointer cannot be used to ask whether it has
    // been removed.
    const ObjectRef ref = tracer->ref();
    r.t.step_seconds(0.5f);
    ASSERT_TRUE(ref);
    EXPECT_NEAR(ref->transform().position().z, 9.9f, 0.01f) << "it rests on the blocker's face";
    // Half a second has already passed, so this waits for the rest of the lifetime and a small
    // margin.
    r.t.step_seconds(r.gun->LifeTimeBullet - 0.5f + 0.05f);
    EXPECT_FALSE(ref);
}

struct RingCase {
    float board_x;
    int score;
    bool golden;
};

TEST(Rifle, TenAndElevenGoToTheBulletCameraNineStraightToTheBoard) {
    // The view does not move; the board is shifted sideways instead, so the shot lands 0, 0.14 or
    // 0.23 m from its centre and scores 11, 10 or 9.
    for (const RingCase& c : {RingCase{0.0f, 11, true}, RingCase{0.14f, 10, true}, RingCase{0.23f, 9, false}}) {
        SCOPED_TRACE(c.score);
        Range r({.board_x = c.board_x});
        // Starts from three misses in a row, so that the reset to 0 by a hit can be seen.
        r.gun->cons_bullet_miss = 3;
        r.fire();
        EXPECT_EQ(r.gun->cons_bullet_miss, 0);
        EXPECT_EQ(r.voice->count("play_dont_waste_bullet"), 0);
        const std::vector<GoldenStandIn*> golden = r.golden();
        // A 9 makes no bullet camera: the board is told at once and passes the score to the
        // pop-up. For 10 and 11 both logs must still be empty, or the score would be counted twice
        // when the bullet arrives.
        if (!c.golden) {
            EXPECT_TRUE(golden.empty());
            EXPECT_EQ(r.board_log->calls, std::vector<std::string>{"bullet_hit_score:9"});
            EXPECT_EQ(r.popup->calls, std::vector<std::string>{"set_text:9"}) << "the board scores it";
            continue;
        }
        ASSERT_EQ(golden.size(), 1u);
        const GoldenStandIn& bullet = *golden.front();
        EXPECT_EQ(bullet.order, (std::vector<std::string>{"set_final_target", "set_final_gb", "set_final_score"}));
        // On the ring face, within the few millimetres of Bullet's ray test on a round shape.
    EXPECT_TRUE(math::approx(bullet.target, Vec3(0.0f, 0.0f, 19.975f), 3e-3f)) << bullet.target.z;
        EXPECT_EQ(bullet.board.get(), r.board);
        EXPECT_EQ(bullet.score, c.score);
        EXPECT_TRUE(math::approx(bullet.object().transform().position(), golden_marker));
        EXPECT_TRUE(math::approx(bullet.object().transform().euler_angles(), Vec3(0.0f)));
        EXPECT_TRUE(r.board_log->calls.empty()) << "the bullet camera delivers the score on arrival";
        EXPECT_TRUE(r.popup->calls.empty());
    }
}

TEST(Rifle, AShotOnABoardsCornerOutsideTheRingsIsABlockerMissAndTheBoardStays) {
    // The shot lands about 1.06 m from the centre, past the outermost ring but still on the square
    // corner of the board.
    Range r({.board_x = 0.75f, .board_y = 0.75f});
    r.fire();
    // Gives the world a frame, so that a board marked for removal would be gone before the count
    // below.
    r.t.step();
    EXPECT_TRUE(r.board_log->calls.empty()) << "the board is not scored";
    EXPECT_EQ(r.t.world().find_all_with_tag("shooting_target").size(), 1u);
    EXPECT_EQ(r.popup->calls, std::vector<std::string>{"set_text:0"});
    EXPECT_EQ(r.voice->count("play_dont_waste_bullet"), 1);
    EXPECT_NE(r.t.world().find_with_tag("Bullet"), nullptr) << "the tracer flies to the backing";
}

TEST(Rifle, WithoutABulletCameraTemplateTheBoardIsScoredAtOnce) {
    // With nothing to spawn, the rifle logs the missing template and sends the 11 straight to the
    // board, so the hit is not lost.
    Range r({.golden_template = false});
    r.fire();
    EXPECT_EQ(r.board_log->calls, std::vector<std::string>{"bullet_hit_score:11"});
    EXPECT_TRUE(r.t.logged("no template named golden_stand_in"));
}

TEST(Rifle, AutomaticShotScoresTheBoardCentre) {
    Range r({.board_x = 0.23f});
    // Set after the range is built, because its constructor clears the flag. At this offset an
    // aimed shot would score 9.
    guided_golden_shot::is_auto_shot = true;
    r.fire();
    EXPECT_FALSE(guided_golden_shot::is_auto_shot) << "the rifle clears the flag";
    const std::vector<GoldenStandIn*> golden = r.golden();
    ASSERT_EQ(golden.size(), 1u);
    EXPECT_EQ(golden.front()->score, 11);
    // The target is the board's own position at 20 m, not the point on the ring face that an aimed
    // shot would meet.
    EXPECT_TRUE(math::approx(golden.front()->target, Vec3(0.23f, 0.0f, 20.0f)));
}

struct ZoomCase {
    int zoom_level;
    float slider;
    float fov;
};

TEST(Rifle, ZoomSetsTheViewFromTheSliderAndEasesBack) {
    // With the slider at 0 the view is 40 degrees, and at 1 it is the narrowest for the zoom
    // level: 20, 10 or 5. Values between are blended evenly: level 1 at 0.5 gives 40 - 0.5 * 20 =
    // 30.
    for (const ZoomCase& c : {ZoomCase{1, 1.0f, 20.0f}, ZoomCase{3, 1.0f, 10.0f}, ZoomCase{5, 1.0f, 5.0f},
                              ZoomCase{5, 0.0f, 40.0f}, ZoomCase{1, 0.5f, 30.0f}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.zoom_level << " slider " << c.slider);
        Range r({.zoom = c.zoom_level});
        // Read before the zoom changes the camera, as the way back is measured against it.
        const float normal = r.view->field_of_view;
        r.slider->set_value(c.slider);
        r.gun->Zoom();
        r.t.step();
        EXPECT_TRUE(Gun::Zooming);
        EXPECT_TRUE(r.zoom_panel->active_self());
        EXPECT_FALSE(r.non_zoom_panel->active_self());
        EXPECT_FLOAT_EQ(r.view->field_of_view, c.fov);

        // The same call leaves the zoom. The panels switch back at once, but the view returns
        // gradually.
        r.gun->Zoom();
        r.t.step(10);
        EXPECT_FALSE(r.zoom_panel->active_self());
        EXPECT_TRUE(r.non_zoom_panel->active_self());
        // The share of the way back covered after ten frames. Closing a tenth of the remaining gap
        // each frame leaves 0.9^10 = 0.349 of it, so 0.651 is done.
        EXPECT_NEAR((r.view->field_of_view - c.fov) / (normal - c.fov), 0.651f, 0.001f);
    }
}

TEST(Rifle, SoundsFollowSlowMotionDownToHalfPitch) {
    for (float scale : {0.1f, 0.5f, 0.7f, 1.0f}) {
        SCOPED_TRACE(scale);
        Range r;
        r.gun->SoundGunFire = std::make_shared<AudioClip>(AudioClip{"shot", 0.5f});
        r.t.set_time_scale(scale);
        // A frame at the new time scale comes before the shot, and the pitch is read from the one
        // sound the shot starts. A scale of 0.1 is held at 0.5, while 0.7 is used as it is.
        r.t.step();
        r.gun->Shoot();
        const auto& started = r.gun->audiosource->one_shots_started();
        ASSERT_EQ(started.size(), 1u);
        EXPECT_FLOAT_EQ(started.back().pitch, std::max(scale, 0.5f));
    }
}

TEST(Rifle, ReloadLeavesTheScopeAndSurvivesARifleSwitch) {
    Range r;
    Gun& gun = *r.gun;
    // Zoomed in first, so that the reload has a scope to leave.
    gun.Zoom();
    gun.Reload();
    r.t.step(2);
    ASSERT_EQ(gun.gunState, Gun::state_reloading);
    EXPECT_FALSE(Gun::Zooming);
    EXPECT_FALSE(r.zoom_panel->active_self());
    EXPECT_TRUE(r.non_zoom_panel->active_self()) << "the normal overlay comes back with the wider view";

    // Put away mid-reload, the rifle's clips stop; taken back, it must not wait for them forever.
    gun.SetActive(false);
    r.t.step();
    gun.SetActive(true);
    // The limit of ten frames is far shorter than the wait for a full reload, so this passes only
    // if the stopped clips no longer hold the rifle back.
    ASSERT_TRUE(r.t.step_until([&] { return gun.gunState == Gun::state_ready; }, 10));
}

TEST(Rifle, SemiAutomaticRifleRefillsOnEveryShotUntilTheClipsRunOut) {
    Range r({.board = false, .clip_size = 3});
    Gun& gun = *r.gun;
    gun.SemiAuto = true;
    // One magazine is left: the first shot uses it to refill AmmoIn to 3, and the second finds
    // none and asks for a long reload.
    gun.Clip = 1;
    gun.Shoot();
    EXPECT_EQ(gun.gunState, Gun::state_ready) << "no cool-down";
    EXPECT_EQ(gun.AmmoIn, 3);
    EXPECT_EQ(gun.Clip, 0);
    EXPECT_NE(r.t.world().find("Shell"), nullptr) << "the case flies out with the shot";
    r.fire();
    EXPECT_EQ(r.shots(), 2);
    EXPECT_EQ(gun.gunState, Gun::state_reload_requested) << "out of magazines";
}

struct ReloadCase {
    bool infinite;
    int pack_before;
    int clip_after;
    int pack_after;
    bool reloads;
};

TEST(Rifle, LongReloadDrawsOnTheAmmoPackUnlessAmmoIsInfinite) {
    // A reload fills Clip up to 30 from the pack: 40 leaves 10, and a pack of 10 is used up for a
    // Clip of 10. With infinite ammo the pack stays at 1, and an empty pack leaves the rifle
    // waiting with its request.
    for (const ReloadCase& c : {ReloadCase{true, 1, 30, 1, true}, ReloadCase{false, 40, 30, 10, true},
                                ReloadCase{false, 10, 10, 0, true}, ReloadCase{false, 0, 0, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "infinite " << c.infinite << " pack " << c.pack_before);
        Range r;
        Gun& gun = *r.gun;
        gun.InfinityAmmo = c.infinite;
        gun.AmmoPack = c.pack_before;
        gun.Clip = 0;
        gun.Reload();
        // Long enough for the whole reload to play, so a rifle still in the requested state never
        // began one.
        r.t.step_seconds(3.0f);
        if (!c.reloads) {
            EXPECT_EQ(gun.gunState, Gun::state_reload_requested) << "an empty pack never starts a reload";
            continue;
        }
        EXPECT_EQ(gun.gunState, Gun::state_ready);
        EXPECT_EQ(gun.Clip, c.clip_after);
        EXPECT_EQ(gun.AmmoPack, c.pack_after);
    }
}

TEST(Rifle, WithoutAReloadClipTheLongReloadNeverStarts) {
    Range r;
    Gun& gun = *r.gun;
    // No clip has this name, so the request is never taken up, however many frames pass.
    gun.ReloadPose = "missing";
    gun.Reload();
    r.t.step(120);
    EXPECT_EQ(gun.gunState, Gun::state_reload_requested);
    // Rules out FireRate as the reason for the refused press; what is left is the pending reload.
    r.t.step_seconds(gun.FireRate);
    gun.Shoot();
    EXPECT_EQ(r.shots(), 0);
}

TEST(Rifle, AnswersTheMessagesOfOtherParts) {
    Range r;
    Object& rifle = *r.t.world().find_with_tag("gun");
    Object& soldier = r.t.world().create("soldier");
    soldier.set_tag("enemy_soldier");
    const Recorder& soldier_log = soldier.add<Recorder>();

    r.t.world().send_message(rifle, "autoaim");
    EXPECT_TRUE(r.gun->is_autoaim);
    // The second call comes 1 s after the first and moves the end from 2 s to 3 s. The check at
    // 2.5 s would fail without it, and at 3.1 s the aim must be off.
    r.t.step_seconds(1.0f);
    r.t.world().send_message(rifle, "autoaim");
    r.t.step_seconds(1.5f);
    EXPECT_TRUE(r.gun->is_autoaim) << "a second call holds it for 2 s more";
    r.t.step_seconds(0.6f);
    EXPECT_FALSE(r.gun->is_autoaim);

    // One message reaches the object tagged as a soldier and gives a single voice cue. The exact
    // lists also rule out a repeat of either.
    r.t.world().send_message(rifle, "alarm_enemies");
    EXPECT_EQ(soldier_log.calls, std::vector<std::string>{"start_shooting"});
    EXPECT_EQ(r.voice->calls, std::vector<std::string>{"play_you_spotted"});

    // Only the answer is checked: a true result means that the rifle has a handler for this
    // message.
    EXPECT_TRUE(r.t.world().send_message(rifle, "UpdateWind"));
    // The argument is 5, yet IndexZoom goes only from 0 to 1.
    r.t.world().send_message(rifle, "ZoomDelta", 5);
    EXPECT_EQ(Gun::IndexZoom, 1);
}

TEST(Rifle, TracerFliesInGameTimeAndIsFeltByWhatItMeets) {
    TestWorld t;
    Recorder* zone_log = nullptr;
    Recorder* soldier_log = nullptr;
    t.build([&](World& w) {
        register_rifle_templates(w);
        Object& zone = w.create("zone");
        zone.transform().set_position(Vec3(0.0f, 0.0f, 12.0f));
        zone.add<BoxCollider>(Vec3(0.5f, 2.0f, 0.1f)).set_trigger(true);
        zone_log = &zone.add<Recorder>();
        Object& soldier = w.create("soldier");
        soldier.transform().set_position(Vec3(0.0f, 0.0f, 30.0f));
        soldier.add<BoxCollider>(Vec3(0.5f, 2.0f, 0.1f));
        soldier_log = &soldier.add<Recorder>();
    });
    // Spawned straight from its template at the origin, with no rifle, so the flight alone is
    // under test.
    const ObjectRef tracer = t.world().instantiate(tracer_template_name, Vec3(0.0f), math::identity())->ref();
    constexpr float physics_step = 0.02f;
    // With a time scale of 0, frames still pass but game time does not, so a tracer that moved by
    // frames would be caught here.
    t.set_time_scale(0.0f);
    t.step(5, physics_step);
    EXPECT_FLOAT_EQ(tracer->transform().position().z, 0.0f) << "frozen with the game";
    t.set_time_scale(1.0f);
    t.step(1, physics_step);
    // One step at 400 m/s covers 8 m, which leaves the tracer short of the zone at 12 m.
    EXPECT_NEAR(tracer->transform().position().z, 400.0f * physics_step, 1e-3f);
    // Steps of 8 m would jump both the 10 cm zone and the 10 cm soldier.
    t.step(10, physics_step);
    EXPECT_EQ(zone_log->count("entered_by:Bullet"), 1) << "a trigger is entered and flown through";
    // The soldier's box is 0.1 m deep and centred at 30 m, so its near face is at 29.95 m. The
    // step from 24 m would have ended at 32 m, beyond the box.
    EXPECT_NEAR(tracer->transform().position().z, 29.95f, 1e-3f) << "a solid collider stops it";
    EXPECT_EQ(soldier_log->count("entered_by:Bullet"), 1);
}

}  // namespace
}  // namespace bc
