/*
 * Checks the rules by which a mission is scored, ended and rewarded, on a small scene whose level
 * data the test sets. A test changes s.levels and the store before build(), taps start where the
 * mission has to run, then feeds shots or messages to the InGameGUI. The manager's end flag is
 * read at once, while panels, rewards and the rating check come later, so tests step time between
 * the two. Several tests look on both sides of such a delay, so changing one in the game means
 * changing the seconds here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/level_success.h"
#include "mission_fixture.h"

namespace bc::mission_test {
namespace {

// Compares all four channels exactly, so a slightly different shade or a partly transparent red
// fails.
bool is_red(const Text& text) { return text.colour == Colour(1.0f, 0.0f, 0.0f, 1.0f); }
bool is_white(const Text& text) { return text.colour == Colour(1.0f, 1.0f, 1.0f, 1.0f); }

TEST(MissionRules, LostAtOnceWhenTheScoreIsOutOfReachWonByTheLastBullet) {
    struct Case {
        int required, score, bullets_left, shot;
        bool ended, won;
    };
    // A full shot is worth 11. With 30 missing, two full shots give 22 and leave 8, so a third
    // bullet is needed and two are not enough. With 44 missing, four full shots fit exactly, so
    // four bullets still keep the mission alive.
    const Case cases[] = {
        {50, 20, 2, 0, true, false},   // 30 missing: 2 full shots >= 2 bullets, 8 left over
        {50, 20, 3, 0, false, false},  // a third bullet keeps it reachable
        {44, 0, 4, 0, false, false},   // 4 full shots exactly, nothing left over
        {44, 0, 0, 0, true, false},    // the bullets ran out short of the score
        {50, 40, 0, 10, true, true},   // the last bullet scores the missing points
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.required << "/" << c.score << "/" << c.bullets_left);
        MissionScene s;
        s.levels[1].require_score = c.required;
        s.build();
        s.tap_start();
        InGameGUI& g = s.gui();
        g.current_score = c.score;
        // One more than the case says, because bullet_shooted() takes one away before the score is
        // judged.
        g.bullet_remaining = c.bullets_left + 1;

        g.bullet_shooted();
        // A shot of 0 stands for a miss; it still goes through add_score(), as the check for a
        // lost mission is expected right after it.
        g.add_score(c.shot);
        EXPECT_EQ(s.manager().is_game_ended(), c.ended);
        EXPECT_EQ(s.shown("shoot_btn"), c.bullets_left > 0);
        EXPECT_EQ(s.text("score_reqscore_text").text, std::to_string(c.score + c.shot) + "/" + std::to_string(c.required));

        // The manager's flag is set at once, while the display's own flag and the results panel
        // are looked for after 1.6 s.
        s.t.step_seconds(1.6f);
        EXPECT_EQ(g.is_game_ended, c.ended);
        EXPECT_EQ(s.shown("level_success_panel"), c.ended && c.won);
        EXPECT_EQ(s.shown("level_fail_panel"), c.ended && !c.won);
    }
}

TEST(MissionRules, GoodShotsEarnBonusBulletsAndPopUps) {
    struct Case {
        int ring;
        int bonus_bullets;
        int good_shots;
        std::vector<std::string> time_popup;
        std::vector<std::string> bullet_popup;
    };
    // Ring 11 earns 3 bonus bullets although its pop-up reads 2, and ring 10 earns 2 with a pop-up
    // of 1. Ring 9 earns 1 and has no bullet pop-up.
    const Case cases[] = {
        {11, 3, 1, {"set_added_text:5"}, {"set_added_text:2"}},
        {10, 2, 1, {"set_added_text:3"}, {"set_added_text:1"}},
        {9, 1, 1, {"set_added_text:3"}, {}},
        {8, 0, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ring);
        MissionScene s;
        // The limit is inclusive: ring 9 counts as a good shot and ring 8 does not.
        s.levels[1].more_than_value = 9;
        s.build();
        s.tap_start();

        s.gui().add_score(c.ring);
        EXPECT_EQ(s.gui().add_bullets, c.bonus_bullets);
        EXPECT_EQ(s.gui().current_more_than, c.good_shots);
        EXPECT_EQ(s.text("add_bullets_text").text, std::to_string(c.bonus_bullets));
        EXPECT_EQ(s.popup("score_text_obj").calls, std::vector<std::string>{"set_text:" + std::to_string(c.ring)});
        EXPECT_EQ(s.popup("time_add_text_obj").calls, c.time_popup);
        EXPECT_TRUE(s.popup("bullet_add_text_obj").calls.empty()) << "the bullet pop-up waits 0.3 s";

        // Just past the 0.3 s wait, so the pop-up must have had its message by now.
        s.t.step_seconds(0.35f);
        EXPECT_EQ(s.popup("bullet_add_text_obj").calls, c.bullet_popup);
        EXPECT_EQ(s.shown("bullet_add_text_obj"), !c.bullet_popup.empty());
    }
}

// Shots 10, 9, 9, 8, 8, 8: score 52, 3 good shots, 4 bonus bullets.
void win_level_with_52(MissionScene& s) {
    // After five shots the score is 44, so a requirement of 52 is met only by the last one and no
    // shot falls after the end. The bonus is 2 for the 10 and 1 for each 9.
    for (int ring : {10, 9, 9, 8, 8, 8}) {
        s.gui().bullet_shooted();
        s.gui().add_score(ring);
    }
}

TEST(MissionRules, AWinPaysAndEarnsTheTimeStarForTheTimeLeftOnTheClock) {
    int stars_with_time_star = -1;
    int stars_without_time_star = -1;
    // The clock is held at 90 s, so a star time of 80 is met and one of 100 is missed, with
    // everything else equal.
    for (float star_time : {80.0f, 100.0f}) {
        MissionScene s;
        Level& level = s.levels[1];
        level.require_score = 52;
        // Only 3 good shots are made, so this goal is missed in both rounds and cannot hide the
        // difference the time star makes.
        level.more_than_rings = 5;
        level.save_bullets = 4;
        level.total_time = 120.0f;
        level.star_time = star_time;
        s.t.store().set_int("total_coins", 10);
        s.t.store().set_string("stars_value1", std::string(101, '0'));
        s.build();
        s.t.step();  // the scene starts; no tap, so the clock stays where it is put
        // Without the start tap nothing has set time going, and the wait for the results needs it
        // to run.
        s.t.set_time_scale(1.0f);
        // Set before the shots, because the time left goes into both the payment and the stars.
        time_controller::time_left = 90.0f;

        win_level_with_52(s);
        s.t.step_seconds(1.6f);

        ASSERT_TRUE(s.gui().game_status);
        EXPECT_FLOAT_EQ(s.gui().time_remain, 90.0f);
        // The sum is 153, and its half, 76.5, is cut to 76. Added to the 10 coins in the store,
        // that makes 86.
        EXPECT_EQ(s.gui().total_coins, 76);  // (52 + 3 + 2 x 4 + 90) / 2
        EXPECT_EQ(s.t.store().get_int("total_coins"), 86);
        // Turns the digit for level 1 into a number. The line below stores it in the variable that
        // fits this round.
        const int stars = s.t.store().get_string("stars_value1")[1] - '0';
        (star_time < 90.0f ? stars_with_time_star : stars_without_time_star) = stars;
    }
    EXPECT_GT(stars_with_time_star, stars_without_time_star);
}

TEST(MissionRules, AFirstWinUnlocksTheNextLevelAndGrantsItsRewardWhosePopUpWaitsForTheResults) {
    struct Case {
        int level, unlocked_before, unlocked_after, medic_packs, air_strikes;
    };
    // Level 3 with 6 levels already unlocked is a replay, so neither the unlocked count nor the
    // supplies may change.
    const Case cases[] = {
        {1, 1, 2, 1, 1},
        {5, 5, 6, 1, 2},
        {7, 7, 8, 0, 0},  // no reward for this level
        {3, 6, 6, 0, 0},  // a replay changes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        MissionScene s(c.level);
        // The highest index is then 7, and winning level 7 is still expected to raise the unlocked
        // count to 8.
        s.levels.resize(8);
        s.t.store().set_int("levels_unlocked", c.unlocked_before);
        s.t.store().set_int("medic_pack_count", 2);
        s.t.store().set_int("air_strike_count", 2);
        s.build();
        s.tap_start();

        s.gui().add_score(50);
        s.t.step_seconds(1.6f);
        EXPECT_EQ(s.t.store().get_int("levels_unlocked"), c.unlocked_after);
        // The supplies are already in the store while the results panel is still running its entry
        // effect; only the pop-up waits for that to end.
        EXPECT_FALSE(level_success::is_effect_completed);
        EXPECT_EQ(s.t.store().get_int("medic_pack_count"), 2 + c.medic_packs);
        EXPECT_EQ(s.t.store().get_int("air_strike_count"), 2 + c.air_strikes);
        EXPECT_FALSE(s.shown("reward_panel")) << "the pop-up came before the results panel was done";
        EXPECT_EQ(s.display_log().count("oprn_rate_check"), 0);

        s.t.step_seconds(1.0f);  // the results panel's entry effect ends
        ASSERT_TRUE(level_success::is_effect_completed);
        const bool rewarded = c.medic_packs + c.air_strikes > 0;
        EXPECT_EQ(s.shown("reward_panel"), rewarded);
        if (rewarded) {
            EXPECT_EQ(s.text("item_1_reward").text, std::to_string(c.medic_packs));
            EXPECT_EQ(s.text("item_2_reward").text, std::to_string(c.air_strikes));
        }
        EXPECT_EQ(s.display_log().count("oprn_rate_check"), rewarded ? 0 : 1) << "the rating waits for the reward";
        // Called in the unrewarded cases too, where the rating check has already been sent once
        // and must not be sent again.
        s.gui().reward_okay_pressed();
        s.t.step();
        EXPECT_EQ(s.display_log().count("oprn_rate_check"), 1);

        // Repeats the end message for a mission that is already over, so that a second grant,
        // unlock or rating check would show in the counts.
        s.t.world().send_message(s.gui().object(), "game_is_ended", true);
        s.t.step_seconds(2.0f);
        EXPECT_EQ(s.t.store().get_int("medic_pack_count"), 2 + c.medic_packs) << "granted twice";
        EXPECT_EQ(s.t.store().get_int("levels_unlocked"), c.unlocked_after);
        EXPECT_EQ(s.display_log().count("oprn_rate_check"), 1);
    }
}

TEST(MissionRules, BothEndsShowTheBannerAndAnInterstitial) {
    for (bool won : {true, false}) {
        MissionScene s;
        s.build();
        s.tap_start();
        s.t.world().send_message(s.gui().object(), "game_is_ended", won);
        EXPECT_TRUE(s.ad_package.banner_on_screen());
        EXPECT_EQ(s.ad_package.full_screen(), AdMediation::FullScreen::interstitial);
        EXPECT_FALSE(s.shown("ingame_penel"));
        // The ads and the hidden panel come at once, but Mode changes to 2 only after a short
        // delay.
        EXPECT_EQ(s.gui().Mode, 0);
        s.t.step_seconds(0.25f);
        EXPECT_EQ(s.gui().Mode, 2);
    }
}

TEST(MissionRules, EveryPauseAsksForAnInterstitialAndResumingHidesTheBanner) {
    MissionScene s;
    s.build();
    s.tap_start();
    // Two rounds show that the second pause asks for an interstitial just as the first does.
    for (int pause = 1; pause <= 2; ++pause) {
        s.t.world().send_message(s.gui().object(), "paused_btn_pressed");
        EXPECT_EQ(s.gui().Mode, 1);
        EXPECT_EQ(s.t.world().time().scale, 0.0f);
        EXPECT_TRUE(s.shown("pause_panel"));
        EXPECT_TRUE(s.ad_package.banner_on_screen());
        EXPECT_EQ(s.ad_package.full_screen(), AdMediation::FullScreen::interstitial) << pause;
        // The interstitial's countdown runs in real time over the paused mission.
        s.t.step_seconds(s.ad_package.settings().interstitial_close_seconds + 0.1f);
        s.ad_package.close_interstitial();
        EXPECT_EQ(s.ad_package.full_screen(), AdMediation::FullScreen::none);
        s.t.world().send_message(s.gui().object(), "resume_pressed");
        EXPECT_EQ(s.gui().Mode, 0);
        EXPECT_EQ(s.t.world().time().scale, 1.0f);
        EXPECT_TRUE(s.shown("ingame_penel"));
        EXPECT_FALSE(s.ad_package.banner_on_screen());
    }
    // Shows the banner by hand, since resuming has just hidden it and a wrongly repeated hide
    // would otherwise go unseen.
    s.ad_package.show_banner();
    s.t.world().send_message(s.gui().object(), "resume_pressed");
    EXPECT_TRUE(s.ad_package.banner_on_screen()) << "resuming a running mission does nothing";
}

TEST(MissionRules, HealthFollowsTheOverallDamageWithArmourAboveFull) {
    struct Case {
        int damage, health, shield;
    };
    MissionScene s;
    s.build();
    // The message carries the total damage, not a step: 25 gives 75 even straight after 130.
    // Damage of -40 keeps health at 100 and puts the 40 into the shield, while 130 stops at 0.
    for (const Case& c : {Case{-40, 100, 40}, Case{130, 0, 0}, Case{25, 75, 0}, Case{0, 100, 0}}) {
        s.t.world().send_message(s.gui().object(), "health_changes", c.damage);
        EXPECT_EQ(s.gui().player_health, c.health) << c.damage;
        EXPECT_EQ(s.gui().shield_value, c.shield) << c.damage;
        EXPECT_EQ(s.text("health_value_count").text, std::to_string(c.health));
    }
}

TEST(MissionRules, ClockShowsMinutesAndSecondsRedInTheLastTenSeconds) {
    struct Case {
        float time;
        const char* shown;
        bool red;
    };
    MissionScene s;
    s.build();
    // 65.7 s shows one minute and 5.7 s rounded to 06. Both 10.4 and 10.0 read 00:10, but only
    // 10.0 is red, so the colour follows the time before rounding.
    for (const Case& c : {Case{65.7f, "01:06", false}, Case{59.6f, "00:60", false}, Case{10.4f, "00:10", false},
                          Case{10.0f, "00:10", true}, Case{3.2f, "00:03", true}}) {
        s.gui().update_time_gui(c.time);
        const Text& clock = s.text("time_remain_text");
        EXPECT_EQ(clock.text, c.shown) << c.time;
        EXPECT_TRUE(c.red ? is_red(clock) : is_white(clock)) << c.time;
    }
    EXPECT_FALSE(s.manager().is_game_ended());

    // A time below zero reads as 00:00 and ends the mission as lost.
    s.gui().update_time_gui(-0.01f);
    EXPECT_EQ(s.text("time_remain_text").text, "00:00");
    EXPECT_TRUE(is_red(s.text("time_remain_text")));
    EXPECT_TRUE(s.manager().is_game_ended());
    EXPECT_FALSE(s.manager().is_game_status);
}

TEST(MissionRules, NoTargetLeftShortOfTheScoreLoses) {
    for (bool score_reached : {false, true}) {
        MissionScene s;
        s.build();
        s.tap_start();
        s.t.world().destroy_now(*s.t.world().find_with_tag("shooting_target"));
        // Sets the score directly, because add_score() would itself win the mission and hide what
        // the target check decides.
        if (score_reached) s.gui().current_score = 50;
        s.t.world().send_message(s.gui().object(), "check_again_remaining_targets");
        // The message only starts a short wait. The count of targets is acted on later, so nothing
        // has ended yet in either round.
        EXPECT_FALSE(s.manager().is_game_ended());
        s.t.step_seconds(0.15f);
        EXPECT_EQ(s.manager().is_game_ended(), !score_reached);
    }
}

}  // namespace
}  // namespace bc::mission_test
