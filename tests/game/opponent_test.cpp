/*
 * Runs the computer opponent's turns in a battle, first in a small hand-built world and then in
 * the shipped mission scene. A test sets the round number and starts the turn; the turn manager
 * then either hands the controls to the player or enables the opponent's aim, which waits, fires
 * through messages to the player's rig and is disabled again. Round, shot and battle-over flags
 * are statics shared by these classes, so they are reset before each battle is built. Results are
 * read from those flags, the aim's fields and the log of messages on the rig.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/MouseLook_AI.h"
#include "battle/guided_golden_shot_AI.h"
#include "core/InGameGUI.h"
#include "core/array_start_pos.h"
#include "core/game_data.h"
#include "content/game_content.h"
#include "message_log.h"
#include "mission_fixture.h"
#include "platform/services/ad_mediation.h"
#include "weapon/MouseLook.h"
#include "platform/engine/math.h"
#include "platform/input/device.h"
#include "platform/ui/text.h"
#include "support/test_world.h"
#include "weapon/Gun.h"

namespace bc {
namespace {

using test::MessageLog;

// A battle in small: the level record, the player's rig with the opponent's aim beside a log
// of the messages the rig receives, the turn manager with its banner and one control, and a
// target centre straight ahead unless a test takes it away.
class Opponent {
public:
    explicit Opponent(float total_time, bool with_head = true, std::uint64_t seed = 1234, int game_mode = 1)
        : t(seed) {
        // Statics outlive a world, so a turn left unfinished by an earlier test would leak into
        // this one without these resets.
        InGameGUI::remain_round = 0;
        InGameGUI::is_opponent_round = false;
        MouseLook_AI::is_over = false;
        guided_golden_shot_AI::is_auto_shot = false;
        Gun::Zooming = false;
        game_data::Instance(t.world()).set_gameMode(game_mode);
        // The game plays by the phone rules unless told otherwise.
        t.world().system<Device>().platform = "Android";
        t.build([&](World& w) {
            Object& env = w.create("env");
            env.set_tag("env");
            array_start_pos& record = env.add<array_start_pos>();
            record.total_time = total_time;
            // These arrays bound the aim's drift; the 30 in the first one is the limit that the
            // drift test checks.
            record.AI_rot_values_x = {30.0f, -30.0f, 0.0f};
            record.AI_rot_values_y = {20.0f, -20.0f, 0.0f};
            Object& rig = w.create("player");
            rig.set_tag("Player");
            player = &rig.add<MessageLog>();
            look = &rig.add<MouseLook_AI>();
            // The aim starts disabled, so a test that finds it enabled knows that the turn manager
            // did it.
            look->set_enabled(false);
            Object& clock = w.create("clock");
            parts["clock"] = &clock;
            look->time = clock.ref();
            if (with_head) {
                Object& head = w.create("head");
                head.set_tag("head");
                head.transform().set_position({0.0f, 0.0f, 50.0f});
            }
            Object& banner = w.create("battle_round_panel");
            // The banner starts hidden, so seeing it active proves that a player's turn showed it.
            banner.set_active(false);
            parts["battle_round_panel"] = &banner;
            Object& fire = w.create("shoot_btn");
            parts["shoot_btn"] = &fire;
            Object& manager = w.create("AI_Manager");
            manager.set_tag("AI_Manager");
            ai = &manager.add<guided_golden_shot_AI>();
            // The manager reaches its parts through these references. The clock is shared with the
            // aim, and the fire button is the one control taken away in the opponent's turn.
            ai->battle_round_panel = banner.ref();
            ai->current_round_text = banner.add<Text>().ref<Text>();
            ai->objs_to_disable = {fire.ref()};
            ai->time_controller = clock.ref();
        });
    }

    void start_turn(int remain_round) {
        // The round must be set before the call, as it decides whose turn starts: in a battle odd
        // rounds are the player's and even ones the opponent's.
        InGameGUI::remain_round = remain_round;
        ai->start_your_behaviour();
    }
    bool fired() const { return player->count("shoot_pressed") > 0; }
    Object& object(const char* name) { return *parts.at(name); }

    test::TestWorld t;
    MessageLog* player = nullptr;
    MouseLook_AI* look = nullptr;
    guided_golden_shot_AI* ai = nullptr;
    std::map<std::string, Object*> parts;
};

// Firing with 7, 6 or 5 seconds left of 20 means 13, 14 or 15 seconds into the turn. Twenty seeds
// are run so that each of the three comes up at least once, and the set comparison also rejects
// any other second.
TEST(Opponent, FiresWhenFiveSixOrSevenSecondsOfATwentySecondTurnAreLeft) {
    std::set<int> seconds_into_turn;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        Opponent o(20.0f, true, seed);
        o.start_turn(2);
        EXPECT_FALSE(o.object("shoot_btn").active_self()) << "the player's controls go for the opponent's turn";
        EXPECT_FALSE(o.object("clock").active_self());
        int frames = 0;
        // The comma expression counts a frame at each check and returns whether the aim has fired.
        // At 60 frames a second, 780 frames make 13 s; the limit of 1200 frames is the whole turn.
        ASSERT_TRUE(o.t.step_until([&] { return ++frames, o.look->once; }, 20 * 60));
        // Adding a half before the cast rounds to the nearest second, so the next check measures
        // how far the shot lies from a whole one.
        const int whole = static_cast<int>(static_cast<float>(frames) / 60.0f + 0.5f);
        EXPECT_NEAR(static_cast<float>(frames) / 60.0f, static_cast<float>(whole), 0.05f) << "seed " << seed;
        seconds_into_turn.insert(whole);
        EXPECT_FALSE(o.look->enabled());
        EXPECT_FALSE(o.fired()) << "the shot goes through the fire button half a second later";
        o.t.step_seconds(0.45f);
        EXPECT_EQ(o.player->calls, (std::vector<std::string>{"zoom_pressed", "shoot_pressed"}));
        EXPECT_TRUE(InGameGUI::is_opponent_round);
        EXPECT_FALSE(o.object("shoot_btn").active_self()) << "its shot goes to the rifle, handing the player nothing";
        o.t.step_seconds(0.3f);
        EXPECT_FALSE(guided_golden_shot_AI::is_auto_shot);
    }
    EXPECT_EQ(seconds_into_turn, (std::set<int>{13, 14, 15}));
}

// The latest firing moment is 5 seconds before the end. A turn of 4.9 s or less is already past it
// when it starts, so the shot sequence begins at once, even for a turn of 0 s.
TEST(Opponent, ATurnShorterThanFiveSecondsFiresInItsFirstFrame) {
    for (float total : {4.9f, 1.0f, 0.0f}) {
        Opponent o(total);
        o.start_turn(2);
        o.t.step();
        EXPECT_TRUE(o.look->once) << total << " s";
    }
}

TEST(Opponent, WithoutAHeadItNeverFiresButItsClockRunsOut) {
    Opponent o(8.0f, false);
    o.start_turn(2);
    // Twelve seconds is well past the end of the 8 s turn, so a shot that was merely late would
    // show up too.
    o.t.step_seconds(12.0f);
    EXPECT_FALSE(o.look->temp);
    EXPECT_FALSE(o.fired());
    EXPECT_FALSE(guided_golden_shot_AI::is_auto_shot);
    EXPECT_LT(o.look->time_left, 0.0f) << "the turn ends as missed by the mission's clock";
}

TEST(Opponent, ItsAimDriftsOnPhonesOnly) {
    struct Case {
        const char* platform;
        bool drifts;
    };
    for (const Case& c : {Case{"Android", true}, Case{"iOS", true}, Case{"Linux", false}}) {
        Opponent o(20.0f);
        // Replaces the Android setting from the constructor, and has to come before the turn
        // starts.
        o.t.world().system<Device>().platform = c.platform;
        o.start_turn(2);
        // Read before any frame is stepped, so the view has to be on the target as soon as the
        // turn starts.
        const Vec3 at_start = o.look->transform().forward();
        EXPECT_LT(math::angle(at_start, {0.0f, 0.0f, 1.0f}), 0.01f) << "the view turns to the target";
        // Ten seconds is long enough to drift and still ends before the earliest shot of a 20 s
        // turn, at 13 s, so the aim is still live.
        o.t.step_seconds(10.0f);
        const float drift = math::angle(at_start, o.look->transform().forward());
        EXPECT_EQ(drift > 0.05f, c.drifts) << "drift " << drift;
        EXPECT_LE(std::abs(o.look->rotationXtemp), 30.0f) << "the level's limits hold";
    }
}

// The banner counts the player's own rounds and not the turns: turns 1, 3 and 5 show 1, 2 and 3.
// From turn 3 on, the checks also prove that a player's turn brings back the button and the clock
// and disables the aim that turn 2 enabled.
TEST(Opponent, TheBannerShowsTheRoundNumberOnEachOfThePlayersTurns) {
    Opponent o(20.0f);
    std::vector<std::string> banners;
    for (int turn = 1; turn <= 5; ++turn) {
        o.start_turn(turn);
        if (turn % 2 == 1) {
            EXPECT_TRUE(o.object("battle_round_panel").active_self());
            EXPECT_TRUE(o.object("shoot_btn").active_self());
            EXPECT_TRUE(o.object("clock").active_self());
            EXPECT_FALSE(o.look->enabled());
            banners.push_back(o.ai->current_round_text->text);
        } else {
            EXPECT_TRUE(o.look->enabled());
        }
        // Just over the banner's second, and far too short for the opponent to fire in its own
        // turns.
        o.t.step_seconds(1.1f);
        EXPECT_FALSE(o.object("battle_round_panel").active_self()) << "the banner shows for a second";
    }
    EXPECT_EQ(banners, (std::vector<std::string>{"1", "2", "3"}));
}

TEST(Opponent, OutsideABattleEveryTurnIsThePlayers) {
    // Round 2 would be the opponent's in a battle; game mode 0 keeps it the player's.
    Opponent o(20.0f, true, 1234, 0);
    o.start_turn(2);
    EXPECT_FALSE(o.look->enabled());
    EXPECT_TRUE(o.object("shoot_btn").active_self());
}

TEST(Opponent, ALeftBattleNeverFiresAPendingShot) {
    // Left before the shot is due, and left while its sequence runs.
    for (float left_after : {5.0f, 13.0f + 0.2f}) {
        // The seed is fixed because 13.2 s falls inside the shot sequence only if the shot begins
        // at 13 s. With a later pick, both cases would test leaving before the shot.
        Opponent o(20.0f, true, 7);
        o.start_turn(2);
        o.t.step_seconds(left_after);
        // Setting the flag is all that leaving takes here. The world keeps running for 10 more
        // seconds, past every possible firing time, so a pending shot would have the chance to go
        // off.
        MouseLook_AI::is_over = true;
        o.t.step_seconds(10.0f);
        EXPECT_FALSE(o.fired()) << "left after " << left_after << " s";
        EXPECT_FALSE(InGameGUI::is_opponent_round);
    }
}

// The shipped mission scene in battle mode: the opponent's turns are its own, through the
// player's rifle, and what it hits is credited to it. Off phones its aim does not drift, so
// the shot goes where the view turned: at a board's centre.
TEST(Opponent, PlaysItsTurnsInTheShippedBattleAndScoresForItself) {
    test::TestWorld t;
    t.world().system<Device>().platform = "Linux";
    AdMediation ads{t.store()};
    // Statics are reset and the game mode is stored before the scene loads, so that the mission
    // starts as a battle at round 1.
    mission_test::reset_mission_statics(1);
    MouseLook_AI::is_over = false;
    t.world().set_service(&ads);
    register_game_content(t.world(), load_level_data(default_level_file()));
    t.store().set_string("stars_value1", std::string(101, '0'));
    game_data::Instance(t.world()).set_gameMode(1);
    t.world().load_scene_now("1");
    t.step(2);
    InGameGUI* gui = t.world().find_with_tag("ingamegui")->get<InGameGUI>();
    Object* rig = t.world().find_with_tag("Player");
    ASSERT_TRUE(gui && rig);
    ASSERT_EQ(InGameGUI::remain_round, 1);
    EXPECT_TRUE(t.world().find_first<guided_golden_shot_AI>()->enabled());

    // The player lets the turn run out; the opponent then aims and fires within its turn.
    ASSERT_TRUE(t.step_until([] { return InGameGUI::remain_round == 2; }, 60 * 120));
    MouseLook_AI* look = rig->get<MouseLook_AI>();
    // The change of round and the start of the aim are awaited separately, as the aim may come on
    // some frames after the round number moves.
    ASSERT_TRUE(t.step_until([&] { return look->enabled(); }, 60 * 10));
    ASSERT_TRUE(t.step_until([&] { return InGameGUI::is_opponent_round; }, 60 * 120));
    // The shot begins with at least 5 seconds left; 4.9 allows for the frames around it.
    EXPECT_GT(look->time_left, 4.9f);
    ASSERT_TRUE(t.step_until([] { return InGameGUI::remain_round == 3; }, 60 * 30));
    EXPECT_GE(gui->aiRoundScore, 9) << "a shot at a board's centre";
    // The opponent fires through the player's rifle, so a score credited to the wrong side would
    // show up here.
    EXPECT_EQ(gui->playerRoundScore, 0);
    EXPECT_EQ(gui->oppnent_score_text->text, std::to_string(gui->aiRoundScore));
    EXPECT_FALSE(look->enabled());
    EXPECT_TRUE(rig->get<MouseLook>()->enabled()) << "the controls are the player's again";
}

}  // namespace
}  // namespace bc
