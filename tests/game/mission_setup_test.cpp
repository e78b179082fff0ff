/*
 * Builds the mission scene through the fixture with chosen level records, then checks what the
 * setup leaves behind: the level played, the objects placed, the frozen briefing and the ad
 * counts. Most cases edit the records, call build(), and step frames before reading the results.
 * The level number, the round and the start count are statics, so they are read from their classes
 * and not from the scene. The sky and fog rules are tested apart from that fixture, in a small
 * world with fed random values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/env_start_meta.h"
#include "platform/media/media.h"
#include "mission_fixture.h"

namespace bc::mission_test {
namespace {

using Calls = std::vector<std::string>;

// Level 0 and a level past the last one both fall back to level 1, but only the second is logged:
// with 30 levels, 31 plays 1 and logs. Level 2 of 2 is the last valid number and stays as it is.
TEST(MissionSetup, LevelZeroOrBeyondTheTemplatesPlaysLevelOne) {
    struct Case {
        int menu_level;
        int level_count;  // levels 1 to this
        int played;
        bool logged;
    };
    for (const Case& c : {Case{0, 2, 1, false}, Case{31, 30, 1, true}, Case{2, 2, 2, false}}) {
        SCOPED_TRACE(c.menu_level);
        MissionScene s(c.menu_level);
        // Index 0 is a spare slot, as levels count from 1, so 30 levels need 31 records. Without
        // the extra one the last level would have no record.
        s.levels.resize(static_cast<std::size_t>(c.level_count) + 1);
        s.build();

        EXPECT_EQ(GameManager::level_no, c.played);
        EXPECT_EQ(s.starter().level_no, c.played);
        EXPECT_EQ(s.t.logged("level number is greater than what we have made"), c.logged);
        const Object* env = s.t.world().find_with_tag("env");
        ASSERT_NE(env, nullptr);
        EXPECT_EQ(env->name(), "level_" + std::to_string(c.played));
        // Levels stand 100 units apart along x, so level 2 has its firing position at x = 200.
        const Vec3 firing_position = Vec3(100.0f * static_cast<float>(c.played), 1.5f, -2.0f);
        EXPECT_LT(glm::distance(s.player().transform().position(), firing_position), 1e-4f);
        s.t.step();
        EXPECT_EQ(s.text("level_show_text").text, std::to_string(c.played));
    }
}

// Of the elements 2, -1, 0 and 7, only 2 and 0 give an enemy. The skipped ones use up no point:
// enemy_0 comes third in the list but stands at the second point, 2 units along x from the first.
TEST(MissionSetup, LevelElementsPlaceKnownKindsAtTheNextPointAndSkipTheRest) {
    MissionScene s;
    s.levels[1].type = level_Types::island;
    s.levels[1].level_elements = {2, -1, 0, 7};
    s.levels[1].enemy_points = 3;
    s.build();

    std::vector<Object*> placed;
    for (const auto& o : s.t.world().objects()) {
        if (o->name().rfind("enemy_", 0) == 0) placed.push_back(o.get());
    }
    // An assertion and not an expectation, because the lines below index into the list.
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0]->name(), "enemy_2");
    EXPECT_EQ(placed[1]->name(), "enemy_0");
    const Vec3 anchor(100.0f, 0.0f, 0.0f);
    EXPECT_LT(glm::distance(placed[0]->transform().position(), anchor + Vec3(0.0f, 0.0f, 20.0f)), 1e-4f);
    EXPECT_LT(glm::distance(placed[1]->transform().position(), anchor + Vec3(2.0f, 0.0f, 20.0f)), 1e-4f);
    EXPECT_TRUE(placed[0]->get<MessageLog>()->calls.empty());
    // The enemy of kind 0 is told its spawn id, here 1 for the second point counted from 0; the
    // enemy of kind 2 gets no message.
    EXPECT_EQ(placed[1]->get<MessageLog>()->calls, Calls{"my_spawn_id:1"});
    EXPECT_TRUE(s.shown("island"));
    EXPECT_FALSE(s.shown("shooting_range"));
}

TEST(MissionSetup, FrozenWithTheBriefingUntilTheTapStartsTheMissionOnce) {
    for (int tutorial_done : {0, 1}) {
        SCOPED_TRACE(tutorial_done);
        MissionScene s;
        s.t.store().set_int("tutorial", tutorial_done);
        s.build();
        // Frames still run at time scale 0, so these steps show that the freeze holds and that the
        // briefing is filled in without game time passing.
        s.t.step(3);

        EXPECT_EQ(s.t.world().time().scale, 0.0f);
        EXPECT_EQ(s.gui().Mode, -1);
        EXPECT_TRUE(s.shown("shooting_range"));
        for (const auto& [name, shown] : std::vector<std::pair<std::string, std::string>>{
                 {"require_score_text", "50"},
                 {"save_bullets_text", "4"},
                 {"more_then_rings_text", "3"},
                 {"more_then_ring_no_text", "9"},
                 {"remaining_time", "30"}}) {
            EXPECT_EQ(s.text(name).text, shown) << name;
        }
        EXPECT_EQ(s.voice().calls, Calls{"play_kill_them_all"}) << "level 1 always plays the cue";

        // The banner is put up before the tap so that its absence below proves the start took it
        // down.
        s.ad_package.show_banner();
        s.tap_start();
        EXPECT_EQ(s.t.world().time().scale, 1.0f);
        EXPECT_EQ(s.gui().Mode, 0);
        EXPECT_TRUE(s.shown("time_controller_go"));
        EXPECT_TRUE(s.shown("ingame_penel"));
        EXPECT_FALSE(s.shown("start_panel"));
        // The extra bullets are offered only while the stored tutorial value is not 1.
        EXPECT_EQ(s.shown("add_bullets"), tutorial_done != 1);
        EXPECT_EQ(s.object("tutorial").get<MessageLog>()->calls, Calls{"custom_start"});
        EXPECT_FALSE(s.starter().enabled());

        // A second start, after the tap has already disabled the starter, must leave the round at
        // 0.
        s.starter().start_the_game();
        EXPECT_FALSE(s.ad_package.banner_on_screen()) << "the start of play hid the banner";
        EXPECT_EQ(InGameGUI::remain_round, 0);
    }
}

TEST(MissionSetup, EverySecondMissionStartShowsTheInterstitialAndChecksForPictures) {
    MissionScene s;
    s.build();
    std::vector<int> interstitials;
    std::vector<int> picture_checks;
    for (int start = 1; start <= 3; ++start) {
        // The first start comes from build(), so only the later ones reload the scene.
        if (start > 1) s.t.world().load_scene_now("1");
        s.t.step();
        interstitials.push_back(s.custom_interstitials);
        picture_checks.push_back(s.ads().count("check_more_inst_images"));
    }
    // These are running totals: the second start adds one and the third adds none, giving 0, 1, 1.
    EXPECT_EQ(interstitials, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(picture_checks, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(GameManager::level_start_count, 3);
}

// With random_after, level 1 reads entry 1 of {0, 2} and gets sky2. Level 2 lies past
// random_after_no = 1, so its entry 0 is ignored and the random sky1 is used. The seq rule leaves
// sky and fog density at their defaults.
TEST(EnvStartMeta, PicksTheSkyByItsRuleAndKeepsTheLowestFogWhereTheLevelAsks) {
    struct Case {
        start_effects rule;
        int level;
        std::vector<int> sequence;
        bool should_not_fog;
        std::string sky;
        float fog_density;
    };
    const Case cases[] = {
        {start_effects::random, 1, {}, false, "sky1", 0.0005f},
        {start_effects::random, 1, {}, true, "sky1", 0.00025f},
        {start_effects::random_after, 1, {0, 2}, false, "sky2", 0.0005f},
        {start_effects::random_after, 2, {0, 2, 0}, true, "sky1", 0.00025f},  // past random_after_no
        {start_effects::public_seq, 1, {0, 2}, true, "sky2", 0.0005f},        // no fog check
        {start_effects::public_seq, 1, {0, -1}, false, "sky1", 0.0005f},
        {start_effects::seq, 1, {0, 2}, true, "", RenderSettings{}.fog_density},
    };
    const std::vector<Colour> colours = {Colour(0.1f), Colour(0.2f), Colour(0.3f)};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.rule) << " level " << c.level);
        test::TestWorld t;
        // The level is a static, so each case sets it before the world is built and does not
        // inherit the last one.
        GameManager::level_no = c.level;
        // Fixed draws make the expected sky and fog density exact.
        t.world().random().feed({1.0, 0.0005});
        t.build([&](World& w) {
            Object& env = w.create("level");
            env.set_tag("env");
            env.add<array_start_pos>().should_not_fog = c.should_not_fog;
            auto& look = w.create("island").add<env_start_meta>();
            look.skyboxes = {"sky0", "sky1", "sky2"};
            look.ambient_color = colours;
            look.public_seq_array = c.sequence;
            look.random_after_no = 1;
            look.start_effects_type = c.rule;
        });
        t.step();
        const RenderSettings& settings = t.world().system<Media>().render_settings;
        EXPECT_EQ(settings.sky, c.sky);
        EXPECT_FLOAT_EQ(settings.fog_density, c.fog_density);
        if (!c.sky.empty()) {
            // The sky's last digit is its index, so sky2 pairs with colours[2]. This holds only
            // for single-digit names.
            const Colour& shade = colours[static_cast<std::size_t>(c.sky.back() - '0')];
            EXPECT_EQ(settings.ambient_light, shade);
            EXPECT_EQ(settings.fog_color, shade);
            EXPECT_TRUE(settings.fog);
        }
    }
}

}  // namespace
}  // namespace bc::mission_test
