/*
 * Runs the autoplay bot in the real mission scene and checks how it picks a target, heals and
 * calls an air strike. Each test loads a level through play, drives the bot until the GUI's Mode
 * is 0, sets up one situation, then waits within a frame limit for the bot's answer.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/autoplay_bot.h"
#include "combat/enemy_controller.h"
#include "content/game_content.h"
#include "content/level_data.h"
#include "core/InGameGUI.h"
#include "core/game_data.h"
#include "game/mission_fixture.h"
#include "platform/services/ad_mediation.h"
#include "support/test_world.h"
#include "weapon/Gun.h"
#include "weapon/guided_golden_shot.h"

// The bot's choices on the real mission scene: which target comes first, and when it reaches
// for its items.
namespace bc {
namespace {

class BotInMission : public ::testing::Test {
protected:
    void play(int level) {
        mission_test::reset_mission_statics(level);
        // These flags are static and outlive a test's world, so a value left by an earlier test
        // would carry over into this one.
        Gun::Zooming = false;
        guided_golden_shot::is_auto_shot = false;
        // The service, content and settings go in before the scene loads, so its objects can find
        // them from their first frame.
        t.world().set_service(&ads);
        register_game_content(t.world(), load_level_data(default_level_file()));
        t.store().set_string("stars_value1", std::string(101, '0'));
        game_data::Instance(t.world()).set_gameMode(0);
        t.world().load_scene_now("1");
        t.step(2);
    }

    // Runs the bot frame by frame until `done` or the frame limit.
    bool bot_until(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            bot.drive(t.world());
            t.step();
        }
        // Checked once more because the last step may have met the condition.
        return done();
    }

    InGameGUI& gui() { return *t.world().find_with_tag("ingamegui")->get<InGameGUI>(); }

    // Declared before `ads`, which is built from its store and must be destroyed first.
    test::TestWorld t;
    AdMediation ads{t.store()};
    AutoplayBot bot{0.9f, 3};
};

TEST_F(BotInMission, ASoldierFiringAtTheBotIsShotBeforeTheOthers) {
    play(11);
    ASSERT_TRUE(bot_until([&] { return gui().Mode == 0; }, 120));
    // The soldier farthest from the view's centre is the one that opens fire.
    const auto soldiers = t.world().find_all_with_tag("enemy_soldier");
    ASSERT_GE(soldiers.size(), 2u);
    const Vec3 eye = t.world().find_with_tag("Player")->transform().position();
    const Vec3 forward = t.world().find_with_tag("Player")->transform().forward();
    Object* shooter = soldiers.front();
    for (Object* soldier : soldiers) {
        if (math::angle(forward, soldier->transform().position() - eye) >
            math::angle(forward, shooter->transform().position() - eye)) {
            shooter = soldier;
        }
    }
    // This soldier has the widest angle from the view, so a bot choosing by nearness to the centre
    // would shoot another one first.
    shooter->get<enemy_controller>()->start_shooting();
    const ObjectRef first = shooter->ref();
    ASSERT_TRUE(bot_until([&] { return !t.world().find_all_with_tag("dead_soldier").empty(); }, 60 * 40));
    const auto dead = t.world().find_all_with_tag("dead_soldier");
    // The wait ends on the first frame with a dead soldier, so one body is expected and it must be
    // the shooter's.
    ASSERT_EQ(dead.size(), 1u);
    EXPECT_EQ(dead.front(), first.get());
}

TEST_F(BotInMission, AHurtBotTakesAMedicKit) {
    play(11);
    ASSERT_TRUE(bot_until([&] { return gui().Mode == 0; }, 120));
    const int kits = gui().total_medic_packs;
    // With no kit to begin with, the count could not drop by one and the wait below would prove
    // nothing.
    ASSERT_GT(kits, 0);
    t.world().send_message(*t.world().find_with_tag("Player"), "make_damage"_msg, 50.0f);
    ASSERT_TRUE(bot_until([&] { return gui().total_medic_packs == kits - 1; }, 60));
}

TEST_F(BotInMission, OnARangeABotShortOfBulletsCallsAnAirStrike) {
    play(1);
    ASSERT_TRUE(bot_until([&] { return gui().Mode == 0; }, 120));
    const int strikes = gui().total_air_strikes;
    ASSERT_GT(strikes, 0);
    // Set directly, so the shortage does not depend on how well the bot shoots.
    gui().bullet_remaining = 1;
    ASSERT_TRUE(bot_until([&] { return gui().total_air_strikes == strikes - 1; }, 60 * 5));
}

}  // namespace
}  // namespace bc
