/*
 * Checks the results panel of a won mission: the goals and values it shows, the stars it stores
 * and the effect that plays as it comes in. The scene fixture builds a level record and a panel
 * whose text fields are wired by hand, and its win method shows the panel, clears the shared
 * effect flag and fills the panel in the order the game uses. Tests then step time and read the
 * texts, the star colours or the digit strings in the settings store. The effect flag and the
 * level number are statics, so the fixture resets them before it builds the world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/array_start_pos.h"
#include "core/level_success.h"
#include "core/star_activator.h"
#include "support/test_world.h"

namespace bc {
namespace {

using test::TestWorld;

// One digit for each position from 0 to 100. A mission's first level is at position 1, so position
// 0 belongs to no level.
const std::string no_stars(101, '0');

// Sum of the digits at positions 1 to 30 of the three star strings, as the menus count them.
int star_total(const SettingsStore& store) {
    int total = 0;
    for (const char* key : {"stars_value1", "stars_value2", "stars_value3"}) {
        const std::string digits = store.get_string(key);
        // The size test keeps a missing or short string from being read past its end; such a
        // string adds nothing for the positions it lacks.
        for (std::size_t j = 1; j <= 30 && j < digits.size(); ++j) total += digits[j] - '0';
    }
    return total;
}

// A won mission's results panel beside its level record, with every text in place.
struct ResultsScene {
    TestWorld t;
    Object* panel_object = nullptr;
    level_success* panel = nullptr;
    std::vector<Text*> texts;

    explicit ResultsScene(bool panel_shown = false) {
        // Both values outlast a test, so they are set before the panel is built and can react to
        // them.
        level_success::is_effect_completed = true;
        GameManager::level_no = 0;
        t.build([&](World& w) {
            Object& env = w.create("level");
            env.set_tag("env");
            auto& record = env.add<array_start_pos>();
            record.require_score = 50;
            record.save_bullets = 4;
            record.more_than_rings = 3;
            record.more_than_value = 9;
            record.star_time = 75.0f;

            panel_object = &w.create("level_success_panel");
            // Hidden by default, so that win gives the panel its first showing; passing true lets
            // a test fill a panel that is already open.
            panel_object->set_active(panel_shown);
            panel = &panel_object->add<level_success>();
            // The fields are filled through pointers, and texts keeps this same order, which is
            // the order of the values expected in PanelShowsTheGoalsScoreAndCoins.
            for (Ref<Text>* field : {&panel->score_req_text, &panel->miss_bullets_text, &panel->more_than_rings_text,
                                     &panel->more_than_rings_no_text, &panel->remaining_time, &panel->coins,
                                     &panel->total_scores}) {
                Text& text = w.create("text", panel_object).add<Text>();
                *field = text.ref<Text>();
                texts.push_back(&text);
            }
            for (int i = 0; i < 3; ++i) {
                panel->star_icons.push_back(w.create("star", panel_object).add<Text>().ref<Text>());
            }
            for (Ref<Text>* field : {&panel->score_mark, &panel->rings_mark, &panel->bullets_mark, &panel->time_mark,
                                     &panel->your_rings_text, &panel->your_bullets_text, &panel->your_time_text}) {
                *field = w.create("mark", panel_object).add<Text>().ref<Text>();
            }
        });
    }

    // The mission rules' part of a win: show the panel, clear the flag, fill the panel.
    void win(int level, bool rings, bool bullets, bool time) {
        panel_object->set_active(true);
        // Cleared before the panel is filled, because callers wait for the effect to set the flag
        // again; left true, their wait would end at once.
        level_success::is_effect_completed = false;
        GameManager::level_no = level;
        panel->set_game_values(true, rings, bullets, time, 52, 76);
    }
    // The checked at() throws when the key is missing or its string is too short, so the test
    // fails instead of reading outside the string.
    char stored(const char* key, int position) { return t.store().get_string(key).at(position); }
};

TEST(Results, PanelShowsTheGoalsScoreAndCoins) {
    ResultsScene s;
    s.win(5, false, false, false);
    // The coins count up from 0 during the entry effect, so the full 76 can be read only after it.
    // The record's star_time of 75 s appears as "01:15".
    s.t.step_seconds(level_success::entry_effect_seconds + 0.1f);

    std::vector<std::string> shown;
    for (const Text* text : s.texts) shown.push_back(text->text);
    EXPECT_EQ(shown, (std::vector<std::string>{"50", "4", "3", "9", "01:15", "76", "52"}));
}

int lit_stars(const ResultsScene& s) {
    int lit = 0;
    for (const Ref<Text>& star : s.panel->star_icons) lit += star->colour == level_success::lit_star ? 1 : 0;
    return lit;
}

// While the panel comes in, the stars earned light one after another and the coins count up
// to what the mission paid; the panel is complete only then.
TEST(Results, StarsLightInTurnAndTheCoinsCountUp) {
    ResultsScene s;
    s.win(5, true, false, false);  // 2 stars
    EXPECT_EQ(lit_stars(s), 0);
    EXPECT_EQ(s.panel->coins->text, "0");
    std::vector<int> lit;
    std::vector<int> coins;
    // A value is kept only when it differs from the one before, so the lists hold the steps and
    // not the number of frames each one lasted. The 76 coins rise in quarters of 19.
    while (!level_success::is_effect_completed) {
        s.t.step();
        if (lit.empty() || lit.back() != lit_stars(s)) lit.push_back(lit_stars(s));
        const int shown = std::stoi(s.panel->coins->text);
        if (coins.empty() || coins.back() != shown) coins.push_back(shown);
    }
    EXPECT_EQ(lit, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(coins, (std::vector<int>{0, 19, 38, 57, 76}));
}

TEST(Results, EachGoalShowsTheLevelsValueThePlayersAndATickOrACross) {
    ResultsScene s;
    // Given before win, so this also checks that filling the panel keeps the player's own values.
    // 80 s is shown as "01:20".
    s.panel->show_player_values(4, 1, 80.0f);
    s.win(5, true, false, true);
    EXPECT_EQ(s.panel->your_rings_text->text, "4");
    EXPECT_EQ(s.panel->your_bullets_text->text, "1");
    EXPECT_EQ(s.panel->your_time_text->text, "01:20");
    std::vector<std::string> marks;
    // The marks are read in the order score, rings, bullets, time. win passes true for the score,
    // and the bullets flag is the one given as false, so the third mark is the cross.
    for (const Ref<Text>* mark : {&s.panel->score_mark, &s.panel->rings_mark, &s.panel->bullets_mark, &s.panel->time_mark}) {
        marks.push_back((*mark)->text);
    }
    const std::string tick = level_success::tick;
    const std::string cross = level_success::cross;
    EXPECT_EQ(marks, (std::vector<std::string>{tick, tick, cross, tick}));
}

TEST(Results, WinEarnsOneStarPlusOnePerGoalUpToThree) {
    struct Case {
        bool score, rings, bullets, time;
        char stars;
    };
    // The score earns the first star and each further goal adds one, but four goals met still give
    // 3. Without the score the other goals earn nothing.
    for (const Case& c : {Case{true, false, false, false, '1'}, Case{true, true, false, false, '2'},
                          Case{true, false, true, false, '2'}, Case{true, false, false, true, '2'},
                          Case{true, true, false, true, '3'}, Case{true, true, true, true, '3'},
                          Case{false, true, true, true, '0'}}) {
        ResultsScene s;
        s.panel_object->set_active(true);
        GameManager::level_no = 5;
        s.panel->set_game_values(c.score, c.rings, c.bullets, c.time, 52, 76);
        // A lost mission may leave the key unset, so the string of zeros serves as the default and
        // the digit at position 5 is then '0'.
        EXPECT_EQ(s.t.store().get_string("stars_value1", no_stars).at(5), c.stars)
            << c.score << c.rings << c.bullets << c.time;
    }
}

TEST(Results, StarsGoToTheLevelsMissionStringAndAddUpForTheMenus) {
    ResultsScene s;
    // Each string covers 30 levels: level 30 is position 30 of the first, level 31 is position 1
    // of the second and level 61 is position 1 of the third. The stars add up to 3 + 1 + 2 + 2 =
    // 8.
    s.win(5, true, true, false);   // 3 stars, mission 0
    s.win(30, false, false, false);  // 1 star, last level of mission 0
    s.win(31, true, false, false);  // 2 stars, first level of mission 1
    s.win(61, false, false, true);  // 2 stars, first level of mission 2

    for (const char* key : {"stars_value1", "stars_value2", "stars_value3"}) {
        EXPECT_EQ(s.t.store().get_string(key).size(), 101u) << key;
    }
    EXPECT_EQ(s.stored("stars_value1", 5), '3');
    EXPECT_EQ(s.stored("stars_value1", 30), '1');
    EXPECT_EQ(s.stored("stars_value2", 1), '2');
    EXPECT_EQ(s.stored("stars_value3", 1), '2');
    EXPECT_EQ(s.stored("stars_value1", 1), '0');
    EXPECT_EQ(star_total(s.t.store()), 8);
}

TEST(Results, StoredStarsAreNeverLowered) {
    ResultsScene s;
    std::string digits = no_stars;
    // Level 7 starts with 3 stars, so setting 2 must change nothing. Level 8 starts with 1, rises
    // to 3 and must keep 3 when 0 is set.
    digits[7] = '3';
    digits[8] = '1';
    s.t.store().set_string("stars_value1", digits);

    s.panel->level_no = 7;
    s.panel->set_stars(2);
    s.panel->level_no = 8;
    s.panel->set_stars(3);
    s.panel->set_stars(0);

    EXPECT_EQ(s.stored("stars_value1", 7), '3');
    EXPECT_EQ(s.stored("stars_value1", 8), '3');
    EXPECT_EQ(star_total(s.t.store()), 6);
}

TEST(Results, EffectCompletesAfterOneRealSecondEvenWhilePaused) {
    ResultsScene s;
    s.win(5, false, false, false);
    // A time scale of 0 stops game time, so the effect can finish only if it counts real time. The
    // checks at 0.9 s and 1.1 s lie on either side of its one second.
    s.t.set_time_scale(0.0f);

    s.t.step_seconds(0.9f);
    EXPECT_FALSE(level_success::is_effect_completed);
    s.t.step_seconds(0.2f);
    EXPECT_TRUE(level_success::is_effect_completed);
}

TEST(Results, RefillingAnOpenPanelRunsTheEffectAgain) {
    ResultsScene s(true);
    s.t.step_seconds(2.0f);  // the first showing's effect is long over

    // The panel is already active, so win's set_active call changes nothing and filling the panel
    // must itself start the effect again.
    s.win(5, false, false, false);
    EXPECT_FALSE(level_success::is_effect_completed);
    s.t.step_seconds(1.1f);
    EXPECT_TRUE(level_success::is_effect_completed);
}

TEST(Results, StarIconsShowTheFirstOnes) {
    TestWorld t;
    star_activator* row = nullptr;
    t.build([&](World& w) {
        Object& button = w.create("level_button");
        row = &button.add<star_activator>();
        for (int i = 0; i < 3; ++i) row->stars.push_back(w.create("star", &button).ref());
    });
    auto shown = [&] {
        std::vector<bool> out;
        for (const ObjectRef& star : row->stars) out.push_back(star->active_self());
        return out;
    };

    // Going from 2 to 0 to 3 shows that a call both hides stars left from the one before and
    // brings hidden ones back.
    t.world().send_message(row->object(), "activate_stars", 2);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false}));
    t.world().send_message(row->object(), "activate_stars", 0);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
    t.world().send_message(row->object(), "activate_stars", 3);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));
}

}  // namespace
}  // namespace bc
