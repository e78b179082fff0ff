/*
 * Checks the items a player takes into a mission and the weapons behind them: medic kits, armour,
 * air strikes with their jet, and rockets. The MissionItems tests play a shipped level in the real
 * scene, pressing buttons or sending messages and comparing the store, the display and the world.
 * The Jet and Launcher tests use tiny worlds of their own, where times and positions can be worked
 * out exactly. Store values that a mission reads as it starts must be set before play(), and
 * statics that outlive a test are reset there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/WeaponLauncher.h"
#include "combat/air_strike_movement.h"
#include "combat/enemy_spawner.h"
#include "combat/player_damage_controller.h"
#include "combat/store_item_controller.h"
#include "content/combat_templates.h"
#include "content/game_content.h"
#include "content/level_data.h"
#include "core/game_data.h"
#include "menus/store_selection.h"
#include "mission_fixture.h"
#include "platform/media/camera.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/services/ad_mediation.h"
#include "weapon/Gun.h"
#include "weapon/MouseLook.h"
#include "weapon/guided_golden_shot.h"

namespace bc {
namespace {

using test::TestWorld;

// The real mission scene on a shipped level, started; `island` plays the level as an island.
class MissionItems : public ::testing::Test {
protected:
    // An ASSERT that fails in here only leaves play(), not the test that called it, so the test's
    // own checks still run afterwards.
    void play(int level, bool island = false) {
        mission_test::reset_mission_statics(level);
        // Both flags are statics: a zoom or a guided shot still under way when one test ends would
        // otherwise carry over into the next.
        Gun::Zooming = false;
        guided_golden_shot::is_auto_shot = false;
        t.world().set_service(&ads);
        LevelData data = load_level_data(default_level_file());
        // The loaded list counts from 0, so level 5 is entry 4. Only this test's copy of the data
        // is changed, before it is registered as content.
        if (island) data.levels[static_cast<std::size_t>(level - 1)].level_type = 0;
        register_game_content(t.world(), data);
        t.store().set_string("stars_value1", std::string(101, '0'));
        game_data::Instance(t.world()).set_gameMode(0);
        t.world().load_scene_now("1");
        t.step(2);
        ASSERT_TRUE(t.press("tap_to_start"));
        t.step(3);
    }

    // Finds the display afresh on each call and does not check for null, so it may be used only
    // after play() has loaded the scene.
    InGameGUI& gui() { return *t.world().find_with_tag("ingamegui")->get<InGameGUI>(); }
    Object& player() { return *t.world().find_with_tag("Player"); }
    const std::string& shown(const char* text) { return t.named(text).get<Text>()->text; }

    TestWorld t;
    AdMediation ads{t.store()};
};

TEST_F(MissionItems, AMedicKitStopsTheSwayForTheMissionAndIsCounted) {
    t.store().set_int("medic_pack_count", 2);
    play(5);
    const MouseLook& look = *player().get<MouseLook>();
    // There must be sway to begin with, or the zero checks after the kit would prove nothing.
    ASSERT_GT(look.noiseX, 0.0f);
    EXPECT_EQ(shown("medi_kit_count"), "2");

    ASSERT_TRUE(t.press("medic_kit_btn"));
    t.step();
    EXPECT_EQ(look.noiseX, 0.0f);
    EXPECT_EQ(look.noiseY, 0.0f);
    EXPECT_EQ(t.store().get_int("medic_pack_count"), 1);
    EXPECT_EQ(shown("medi_kit_count"), "1");
    EXPECT_FALSE(t.named("medic_kit_btn").active_self());
    EXPECT_FLOAT_EQ(player().get<player_damage_controller>()->overall_damage, 0.0f);
}

TEST_F(MissionItems, ArmourChosenForTheMissionShowsAsShieldAboveFullHealth) {
    t.store().set_int("armour_selected", 1);
    // Two shields are owned and starting the mission uses one up, which is why the store holds 1
    // after play().
    t.store().set_int("shield_1", 2);
    play(5);
    EXPECT_EQ(gui().player_health, 100);
    EXPECT_EQ(gui().shield_value, 120);
    EXPECT_EQ(t.store().get_int("shield_1"), 1);
    // The shield takes the whole hit: 120 - 30 leaves 90, and health stays at 100.
    t.world().send_message(player(), "make_damage", 30.0f);
    EXPECT_EQ(gui().shield_value, 90);
    EXPECT_EQ(shown("health_value_count"), "100");
}

TEST_F(MissionItems, TheDeadPlayerLosesTheMission) {
    play(5);
    // With no armour chosen, 100 points of damage use up the full health of 100. The mission's end
    // follows with a delay, hence the stepping below.
    t.world().send_message(player(), "make_damage", 100.0f);
    EXPECT_EQ(shown("health_value_count"), "0");
    EXPECT_TRUE(t.step_until([&] { return gui().is_game_ended; }, 200));
    EXPECT_FALSE(gui().game_status);
    EXPECT_TRUE(t.named("level_fail_panel").active_self());
}

// With none left, either item button opens the shop over the in-mission panel, and the shop
// comes back to it.
TEST_F(MissionItems, WithNoneLeftTheItemButtonsOpenTheShopOverTheMission) {
    t.store().set_int("medic_pack_count", -3);  // a damaged store owns nothing
    t.store().set_int("air_strike_count", 0);
    play(5);
    EXPECT_EQ(shown("medi_kit_count"), "0");
    for (const char* button : {"medic_kit_btn", "air_strike_btn"}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(t.press(button));
        t.step();
        EXPECT_TRUE(t.named("store_panel").active_in_hierarchy());
        EXPECT_FALSE(t.named("ingame_penel").active_self());
        // The shop has to remember the panel it was opened from, since that is the one it returns
        // to.
        EXPECT_EQ(t.named("store_panel").get<store_selection>()->prev_panel.get(), &t.named("ingame_penel"));
        EXPECT_FALSE(guided_golden_shot::is_auto_shot);
        EXPECT_TRUE(t.named("medic_kit_btn").active_self());
        // Puts the panels back by hand, so that the second button is pressed from the same state
        // as the first.
        t.named("store_panel").set_active(false);
        t.named("ingame_penel").set_active(true);
        t.step();
    }
}

TEST_F(MissionItems, AnAirStrikeFiresTheGuidedShotAtAHeadAndIsSpent) {
    play(1);
    ASSERT_EQ(shown("air_strike_count"), "1");  // written as 1 when absent
    t.store().set_int("air_strike_count", 2);
    // The count was changed directly in the store, so the display has to be told to read it again
    // before the button is pressed.
    gui().refresh_values();
    ASSERT_TRUE(t.press("air_strike_btn"));
    EXPECT_TRUE(guided_golden_shot::is_auto_shot);
    EXPECT_EQ(t.store().get_int("air_strike_count"), 1);
    EXPECT_EQ(shown("air_strike_count"), "1");
    // The panel is hidden while the shot is aimed; a strike asked for meanwhile is kept.
    gui().air_strike_pressed();
    // The first press took the count from 2 to 1, and the second request, made while the guided
    // shot is still in progress, must not take it to 0.
    EXPECT_EQ(t.store().get_int("air_strike_count"), 1);
    // A shooting range sends no jet.
    EXPECT_EQ(t.world().find(store_item_controller::jet_template), nullptr);
    EXPECT_TRUE(t.step_until([&] { return gui().current_score > 0; }, 600));
}

TEST_F(MissionItems, AnAirStrikeWithNoHeadToAimAtIsKept) {
    t.store().set_int("air_strike_count", 2);
    play(1);
    // The heads go with the boards, as the check after the next step confirms, which leaves the
    // guided shot without a target.
    for (Object* board : t.world().find_all_with_tag("shooting_target")) t.world().destroy(*board);
    t.step();
    ASSERT_EQ(t.world().find_with_tag("head"), nullptr);
    ASSERT_TRUE(t.press("air_strike_btn"));
    EXPECT_FALSE(guided_golden_shot::is_auto_shot);
    EXPECT_EQ(t.store().get_int("air_strike_count"), 2);
    EXPECT_EQ(shown("air_strike_count"), "2");
    EXPECT_TRUE(t.logged("the guided shot cannot fire now; the air strike is kept"));
}

TEST_F(MissionItems, AnAirStrikeIsKeptWhilePaused) {
    play(1);
    gui().paused_btn_pressed();
    // Called directly rather than through the button, so it is the handler itself that has to
    // refuse while the game is paused.
    gui().air_strike_pressed();
    EXPECT_EQ(t.store().get_int("air_strike_count"), 1);
}

TEST_F(MissionItems, OnAnIslandTheAirStrikeAlsoSendsTheJetFromBehindThePlayer) {
    play(5, true);
    ASSERT_TRUE(t.press("air_strike_btn"));
    Object* jet = t.world().find(store_item_controller::jet_template);
    ASSERT_NE(jet, nullptr);
    const air_strike_movement& flight = *jet->get<air_strike_movement>();
    Vec3 view = player().transform().forward();
    // The jet flies level, so the player's view is flattened before the two directions are
    // compared.
    view.y = 0.0f;
    const Vec3 along = glm::normalize(flight.final_pos - flight.start_pos);
    EXPECT_TRUE(math::approx(along, glm::normalize(view), 1e-3f));
    // The start lies 50 units from the player, and together with the matching direction of flight
    // this fits a jet coming from behind.
    EXPECT_NEAR(glm::length(player().transform().position() - flight.start_pos), 50.0f, 1e-2f);
}

// The jet takes out every soldier and their targets with them: a mission short of its score
// is lost when the strike is over, not a minute and a half later when the clock runs out.
TEST_F(MissionItems, AnAirStrikeThatTakesTheLastTargetsEndsAMissionShortOfItsScore) {
    play(11);  // an island level of three soldiers and no waves
    // Makes sure that the target is above 11, so the case really is a mission that falls short of
    // its score.
    ASSERT_GT(gui().total_score_req, 11);
    ASSERT_TRUE(t.press("air_strike_btn"));
    ASSERT_TRUE(t.step_until([&] { return gui().is_game_ended; }, 60 * 15));
    EXPECT_EQ(t.world().find_with_tag("shooting_target"), nullptr);
    EXPECT_LT(gui().current_score, gui().total_score_req);
    // Plenty of time left on the clock shows that the missing targets ended the mission and not
    // the timeout.
    EXPECT_GT(gui().time_remain, 100.0f);
}

TEST_F(MissionItems, TheCrossHairTurnsRedOverAnEnemy) {
    play(1);
    const Camera& view = *Camera::main(t.world());
    Object& soldier = t.world().create("soldier");
    soldier.set_tag("enemy_soldier");
    soldier.add<BoxCollider>(Vec3(2.0f));
    // Places the soldier's box, 2 units wide, 10 units straight ahead of the camera, where the
    // cross hair points.
    soldier.transform().set_position(view.transform().position() + view.transform().forward() * 10.0f);
    t.step(2);
    EXPECT_TRUE(gui().red_cross_hair);
    EXPECT_GT(t.named("non_zoom_panel").get<Image>()->colour.r, t.named("non_zoom_panel").get<Image>()->colour.g);
    // Moves the soldier far below the scene instead of destroying it, so only its position can
    // account for the colour going back.
    soldier.transform().set_position(Vec3(0.0f, -500.0f, 0.0f));
    t.step(2);
    EXPECT_FALSE(gui().red_cross_hair);
    EXPECT_EQ(t.named("non_zoom_panel").get<Image>()->colour, Colour(1.0f));
}

// Stands in for a soldier or an enemy vehicle: keeps when it was told to die or was damaged.
class enemy_log : public Behaviour {
    BC_BEHAVIOUR(enemy_log, Behaviour)
public:
    std::vector<double> died_at;
    std::vector<int> damage;
    void die_with_air_strike() { died_at.push_back(world().time().now); }
    void damage_taken(int amount) { damage.push_back(amount); }
};
// The handler for damage is written out because the message name differs from the method's: damage
// is already the vector that records the amounts.
BC_MESSAGES(enemy_log, BC_HANDLER(enemy_log, die_with_air_strike),
            ::bc::Handler{::bc::Msg("damage"), &::bc::detail::thunk<&enemy_log::damage_taken>})

struct JetScene {
    // Builds the player, the soldiers and one vehicle first and creates the jet last, so they are
    // all in place when it looks for them. The jet is held as a reference that turns false once
    // the object is destroyed, which the tests use to see when it has left.
    explicit JetScene(bool with_player = true, int soldier_count = 5) {
        register_combat_templates(t.world());
        t.build([&](World& w) {
            if (with_player) {
                Object& player = w.create("player");
                player.set_tag("Player");
                player.transform().set_position(Vec3(10.0f, 2.0f, 0.0f));
            }
            for (int i = 0; i < soldier_count; ++i) {
                Object& soldier = w.create("soldier_" + std::to_string(i));
                soldier.set_tag("enemy_soldier");
                soldiers.push_back(&soldier.add<enemy_log>());
            }
            Object& vehicle = w.create("vehicle");
            vehicle.set_tag("Enemy");
            enemy = &vehicle.add<enemy_log>();
        });
        jet = t.world().instantiate(store_item_controller::jet_template, Vec3(0.0f), math::identity())->ref();
    }

    TestWorld t;
    std::vector<enemy_log*> soldiers;
    enemy_log* enemy = nullptr;
    ObjectRef jet;
};

TEST(Jet, FliesOverAndKillsEverySoldierOneEveryTenthOfASecondThenWrecksTheEnemies) {
    JetScene s;
    const air_strike_movement& flight = *s.jet->get<air_strike_movement>();
    // The player stands at (10, 2, 0), so the path runs from 50 units behind to 150 in front, at
    // the player's height and x.
    EXPECT_TRUE(math::approx(flight.start_pos, Vec3(10.0f, 2.0f, -50.0f)));
    EXPECT_TRUE(math::approx(flight.final_pos, Vec3(10.0f, 2.0f, 150.0f)));
    EXPECT_TRUE(math::approx(s.jet->transform().forward(), math::forward));

    // Stops just short of the 1.5 seconds at which the flight and the first death are due, so
    // nothing may have moved or died yet.
    s.t.step_seconds(1.45f);
    EXPECT_TRUE(math::approx(s.jet->transform().position(), flight.start_pos));
    EXPECT_TRUE(s.soldiers[0]->died_at.empty());
    s.t.step_seconds(1.0f);
    for (std::size_t i = 0; i < s.soldiers.size(); ++i) {
        ASSERT_EQ(s.soldiers[i]->died_at.size(), 1u) << "soldier " << i;
        // Soldier 0 dies at 1.5 seconds and soldier 4 at 1.9. The tolerance of 0.02 leaves room
        // for deaths that can only fall on a frame.
        EXPECT_NEAR(s.soldiers[i]->died_at[0], 1.5 + 0.1 * static_cast<double>(i), 0.02) << "soldier " << i;
    }
    EXPECT_EQ(s.enemy->damage, std::vector<int>{1000});
    EXPECT_GT(s.jet->transform().position().z, flight.start_pos.z);
    // The steps add up to 1.45 + 1.0 + 5.6 = 8.05 seconds, just past the eight seconds the jet
    // stays.
    s.t.step_seconds(5.6f);
    EXPECT_FALSE(s.jet);
}

TEST(Jet, StaysUntilTheLastOfAHundredSoldiersIsDeadButOutOfSight) {
    JetScene s(true, 100);
    s.t.step_seconds(8.1f);
    // At eight seconds the jet has soldiers left to kill, so only its model is hidden. The object
    // must live on, and the vehicle is not damaged until the last soldier is dead.
    ASSERT_TRUE(s.jet);
    EXPECT_FALSE(s.t.named("jet_model").active_self());
    EXPECT_TRUE(s.enemy->damage.empty());
    s.t.step_seconds(3.5f);  // the hundredth dies at 1.5 + 9.9 s
    for (const enemy_log* soldier : s.soldiers) EXPECT_EQ(soldier->died_at.size(), 1u);
    EXPECT_EQ(s.enemy->damage, std::vector<int>{1000});
    s.t.step();
    EXPECT_FALSE(s.jet);
}

TEST(Jet, WhenThePlayerGoesBeforeTheFlightItStillLeavesAtEightSeconds) {
    JetScene s;
    // The player goes before any time has passed, well ahead of the flight at 1.5 seconds, and
    // none of the soldiers may die without it.
    s.t.world().destroy(*s.t.world().find_with_tag("Player"));
    s.t.step_seconds(8.1f);
    EXPECT_FALSE(s.jet);
    EXPECT_TRUE(s.soldiers[0]->died_at.empty());
}

TEST(Jet, WithoutAPlayerItDoesNothingAndLeavesAfterEightSeconds) {
    JetScene s(false);
    EXPECT_TRUE(s.t.logged("Player not found"));
    // The two steps bracket the departure: still there at 7.9 seconds, gone at 8.1.
    s.t.step_seconds(7.9f);
    EXPECT_TRUE(s.jet);
    EXPECT_TRUE(s.soldiers[0]->died_at.empty());
    s.t.step_seconds(0.2f);
    EXPECT_FALSE(s.jet);
}

TEST_F(MissionItems, TheRocketLauncherHoldsNoRocketsAndRefusesToFireUntilGivenOne) {
    play(5);
    WeaponLauncher& launcher = *t.named("rocket_launcher").get<WeaponLauncher>();
    EXPECT_EQ(launcher.rockets_remaining, 0);
    EXPECT_EQ(gui().rocket_remaining, 0);
    EXPECT_FALSE(launcher.shoot());
    EXPECT_EQ(t.world().find(player_rocket_template_name), nullptr);

    t.world().send_message(launcher.object(), "increase_rockets", 1);
    EXPECT_EQ(gui().rocket_remaining, 1);
    ASSERT_TRUE(launcher.shoot());
    EXPECT_EQ(gui().rocket_remaining, 0);
    EXPECT_NE(t.world().find(player_rocket_template_name), nullptr);
    // With the rate and the reload both out of the way, only the lack of rockets can make the next
    // shot fail.
    t.step_seconds(3.0f);  // past the fire rate and the reload
    EXPECT_FALSE(launcher.shoot());
}

TEST_F(MissionItems, TheRocketLauncherTakesTheRunsRocketCount) {
    // A static that the launcher picks up as the mission starts, so it is set before play(). It is
    // put back to 0 before the checks, so that a failing one cannot leave it set for later tests,
    // and the launcher is expected to keep its own count of 1.
    enemy_spawner::max_rockets = 1;
    play(5);
    WeaponLauncher& launcher = *t.named("rocket_launcher").get<WeaponLauncher>();
    enemy_spawner::max_rockets = 0;
    EXPECT_EQ(launcher.rockets_remaining, 1);
    EXPECT_EQ(gui().rocket_remaining, 1);
    EXPECT_TRUE(launcher.shoot());
    EXPECT_EQ(gui().rocket_remaining, 0);
}

// The template behind the launcher's Missile name. Its objects are called "shot", which is how the
// rate test counts what was fired.
Object& make_shot(World& w) {
    Object& shot = w.create("shot");
    shot.add<RigidBody>().set_use_gravity(false);
    return shot;
}

struct ShotCase {
    float at;   // seconds after the first shot
    bool fires;
};

TEST(Launcher, FiresNoFasterThanItsRateAndReloadsAnEmptyMagazine) {
    TestWorld t;
    t.world().templates().add("shot", make_shot);
    WeaponLauncher* launcher = nullptr;
    t.build([&](World& w) {
        launcher = &w.create("launcher").add<WeaponLauncher>();
        launcher->Missile = "shot";
        launcher->FireRate = 0.5f;
        launcher->Ammo = launcher->AmmoMax = 2;
        launcher->ReloadTime = 1.0f;
    });
    const double start = t.world().time().now;
    // 0 and 0.55 empty the magazine; it is full again a second after it ran dry.
    for (const ShotCase& c : {ShotCase{0.0f, true}, ShotCase{0.2f, false}, ShotCase{0.55f, true},
                              ShotCase{1.2f, false}, ShotCase{1.6f, true}}) {
        t.step_until([&] { return t.world().time().now - start >= c.at; });
        EXPECT_EQ(launcher->shoot(), c.fires) << "at " << c.at;
    }
    int shots = 0;
    // Counts the objects in the world as well as the return values, so a refused call that still
    // created a shot would be noticed. Three of the five calls fire.
    for (const auto& o : t.world().objects()) shots += o->name() == "shot" ? 1 : 0;
    EXPECT_EQ(shots, 3);
}

TEST(Launcher, WithInfiniteAmmoTheMagazineNeverEmpties) {
    TestWorld t;
    t.world().templates().add("shot", make_shot);
    WeaponLauncher* launcher = nullptr;
    t.build([&](World& w) {
        launcher = &w.create("launcher").add<WeaponLauncher>();
        launcher->Missile = "shot";
        launcher->FireRate = 0.1f;
        // Starts with an empty magazine, so even the first shot depends on the infinite ammo.
        // After each shot Ammo reads 1 and does not drop further.
        launcher->Ammo = 0;
        launcher->InfinityAmmo = true;
    });
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(launcher->shoot()) << "shot " << i;
        EXPECT_EQ(launcher->Ammo, 1);
        // Slightly longer than the fire rate of 0.1, so the rate never refuses a shot in this
        // loop.
        t.step_seconds(0.12f);
    }
}

}  // namespace
}  // namespace bc
