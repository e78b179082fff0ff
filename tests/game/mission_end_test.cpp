/*
 * Plays a small mission scene to its end and checks what is then stored and shown. Each test
 * builds a MissionScene, taps start and decides the outcome with add_score or a clock that has run
 * out. The GameManager counts the mission as ended from the deciding hit, while the display's own
 * is_game_ended follows within 1.6 seconds, and the tests act on both sides of that gap. Stored
 * results are read from the scene's store, or from a second SettingsStore opened on the same file.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/level_success.h"
#include "mission_fixture.h"

// The end of a mission against what the player can do around it: pause, resume, leave, and a
// game that stops at any moment.
namespace bc::mission_test {
namespace {

constexpr int int_max = std::numeric_limits<int>::max();

// A first-time player on level `level`, which is the newest open level.
void first_win_ahead(MissionScene& s, int level) {
    // One entry more than the level number, because the level number is the index: level 5 needs
    // entries 0 to 5. This must run before build(), which makes one template for each entry from 1
    // on.
    s.levels.resize(static_cast<std::size_t>(level) + 1);
    s.t.store().set_int("levels_unlocked", level);
    s.t.store().set_int("total_coins", 10);
    s.t.store().set_int("medic_pack_count", 2);
    s.t.store().set_int("air_strike_count", 2);
    s.t.store().set_string("stars_value1", std::string(101, '0'));
}

TEST(MissionEnd, AWinStoresCoinsUnlockRewardAndStarsAtOnceAndLeavingEarlyKeepsThem) {
    MissionScene s(5);
    first_win_ahead(s, 5);
    s.build();
    s.tap_start();
    // The fixture's default level requires a score of 50, so this single call meets the target and
    // decides the win.
    s.gui().add_score(50);
    s.t.step_seconds(1.6f);
    ASSERT_TRUE(s.gui().is_game_ended);
    ASSERT_FALSE(level_success::is_effect_completed) << "the results panel is still coming in";

    // What a game killed at this moment would find on disk.
    const SettingsStore on_disk(SettingsStore::file_in(s.t.data_dir()));
    EXPECT_EQ(on_disk.get_int("levels_unlocked"), 6);
    EXPECT_EQ(on_disk.get_int("total_coins"), 10 + s.gui().total_coins);
    EXPECT_EQ(on_disk.get_int("medic_pack_count"), 3);
    EXPECT_EQ(on_disk.get_int("air_strike_count"), 4);
    EXPECT_GE(level_success::stored_stars(on_disk, 5), 1);
    EXPECT_FALSE(s.shown("reward_panel")) << "only the pop-up waits for the results panel";

    // Play again at once, and win again: the reward was granted once and stays so.
    s.build();
    s.tap_start();
    s.gui().add_score(50);
    s.t.step_seconds(3.0f);
    EXPECT_EQ(s.t.store().get_int("levels_unlocked"), 6);
    EXPECT_EQ(s.t.store().get_int("medic_pack_count"), 3);
    EXPECT_EQ(s.t.store().get_int("air_strike_count"), 4);
    EXPECT_FALSE(s.shown("reward_panel"));
}

TEST(MissionEnd, NoPauseOnceTheOutcomeIsDecided) {
    MissionScene s;
    first_win_ahead(s, 1);
    s.build();
    s.tap_start();
    s.gui().add_score(50);
    ASSERT_TRUE(s.manager().is_game_ended());

    // The manager has already ended the mission but the display has not, so this request falls
    // into the delay between the two. The win must still be stored afterwards.
    s.t.world().send_message(s.gui().object(), "paused_btn_pressed");
    EXPECT_EQ(s.gui().Mode, 0);
    EXPECT_EQ(s.t.world().time().scale, 1.0f);
    EXPECT_FALSE(s.shown("pause_panel"));
    s.t.step_seconds(1.6f);
    EXPECT_TRUE(s.gui().is_game_ended);
    EXPECT_EQ(s.t.store().get_int("levels_unlocked"), 2);
}

TEST(MissionEnd, AnEndStillPendingIsStoredWhenTheSceneGoes) {
    struct Case {
        const char* name;
        bool won_first;
        bool win_after;  // a winning hit reported within the delay replaces a loss
        bool stored_as_win;
    };
    for (const Case& c : {Case{"won", true, false, true}, Case{"lost", false, false, false},
                          Case{"lost, then won within the delay", false, true, true}}) {
        SCOPED_TRACE(c.name);
        MissionScene s;
        first_win_ahead(s, 1);
        s.build();
        s.tap_start();
        if (c.won_first) {
            s.gui().add_score(50);
        } else {
            // Reporting zero seconds left is how these cases lose; no hit has been scored yet.
            s.gui().update_time_gui(0.0f);
        }
        // Half a second is inside the delay before the end is applied, which the ASSERT_FALSE
        // below confirms.
        s.t.step_seconds(0.5f);
        if (c.win_after) s.gui().add_score(50);
        ASSERT_FALSE(s.gui().is_game_ended);

        // Loading an unrelated scene takes the mission scene down with its end still pending, so
        // the result has to be stored on the way out.
        s.t.build([](World&) {}, "elsewhere", 50);
        const SettingsStore on_disk(SettingsStore::file_in(s.t.data_dir()));
        EXPECT_EQ(on_disk.get_int("levels_unlocked"), c.stored_as_win ? 2 : 1);
        EXPECT_EQ(on_disk.get_int("medic_pack_count"), c.stored_as_win ? 3 : 2);
        EXPECT_EQ(on_disk.get_int("total_coins") > 10, c.stored_as_win);
        EXPECT_EQ(level_success::stored_stars(on_disk, 1) > 0, c.stored_as_win);
    }
}

TEST(MissionEnd, PauseAndResumeAroundTheResultsNeverShowTheInMissionPanel) {
    for (float after_end : {0.05f, 0.5f}) {  // before and after the end counts as ended for the others
        SCOPED_TRACE(after_end);
        MissionScene s;
        s.build();
        s.tap_start();
        s.gui().add_score(50);
        // The two runs stop 1.55 and 2.0 seconds after the winning hit, with the results panel
        // already up in both.
        s.t.step_seconds(1.5f + after_end);
        ASSERT_TRUE(s.shown("level_success_panel"));

        s.t.world().send_message(s.gui().object(), "paused_btn_pressed");
        EXPECT_FALSE(s.shown("pause_panel"));
        // No pause took hold before this, so the resume has nothing to undo and must leave the
        // results as they are.
        s.t.world().send_message(s.gui().object(), "resume_pressed");
        s.t.step_seconds(0.5f);
        EXPECT_FALSE(s.shown("ingame_penel"));
        EXPECT_FALSE(s.shown("pause_panel"));
        EXPECT_TRUE(s.shown("level_success_panel"));
        EXPECT_EQ(s.gui().Mode, 2);
        EXPECT_EQ(s.t.world().time().scale, 1.0f);
    }
}

TEST(MissionEnd, CoinsAndItemsStopAtTheIntLimit) {
    struct Case {
        int coins, medic_packs, air_strikes;
        int coins_after, medic_packs_after, air_strikes_after;
    };
    // Level 1 grants one medic pack and one air strike. In the first case the full medic pack
    // count stays at the limit and int_max - 1 air strikes reach it exactly; in the second, 5 and
    // 7 become 6 and 8 while the coins are already full.
    for (const Case& c : {Case{int_max - 10, int_max, int_max - 1, int_max, int_max, int_max},
                          Case{int_max, 5, 7, int_max, 6, 8}}) {
        SCOPED_TRACE(c.coins);
        MissionScene s;
        first_win_ahead(s, 1);
        s.t.store().set_int("total_coins", c.coins);
        s.t.store().set_int("medic_pack_count", c.medic_packs);
        s.t.store().set_int("air_strike_count", c.air_strikes);
        s.build();
        s.tap_start();
        s.gui().add_score(50);
        s.t.step_seconds(3.0f);
        ASSERT_TRUE(s.gui().game_status);
        // More than 10 coins earned means that int_max - 10 plus the earnings really would pass
        // the limit, so the first case does test the cap.
        EXPECT_GT(s.gui().total_coins, 10);
        EXPECT_EQ(s.t.store().get_int("total_coins"), c.coins_after);
        EXPECT_EQ(s.t.store().get_int("medic_pack_count"), c.medic_packs_after);
        EXPECT_EQ(s.t.store().get_int("air_strike_count"), c.air_strikes_after);
    }
}

}  // namespace
}  // namespace bc::mission_test
