/*
 * Drives the weapon selection panel through the real main menu scene, then checks that the levels
 * stored there reach the rifle in a mission. WeaponMenu presses its way to the panel and reads the
 * outcome from the object tree, the stored values and the panel component. MissionWithLevels takes
 * the same path with preset levels and then loads the mission scene itself. Both set static menu
 * state before loading a scene, because statics outlive a TestWorld and would carry over from the
 * test before. Two further tests build the panel or the magazine display by hand, so that nothing
 * else in a scene fills in values for them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "content/game_content.h"
#include "content/level_data.h"
#include "content/main_menu_scene.h"
#include "core/GameManager.h"
#include "core/game_data.h"
#include "menus/GameManager1.h"
#include "menus/main_menu_1.h"
#include "menus/links.h"
#include "menus/menu_keys.h"
#include "mission_fixture.h"
#include "platform/services/ad_mediation.h"
#include "platform/services/link_service.h"
#include "platform/ui/text.h"
#include "support/test_world.h"
#include "weapon/Gun.h"
#include "weapon/GunHanddle.h"
#include "weapon/MouseLook.h"
#include "weapon/clip_size_manager.h"
#include "weapon/weapon_selection.h"

namespace bc {
namespace {

using test::TestWorld;

// The menu scene in a fresh data directory, opened at the weapon selection as after choosing
// level 1 of mission 1, with `coins` to spend.
class WeaponMenu {
public:
    // The statics are cleared and the coins and language stored before the scene loads, so that
    // the menu finds them in place when it starts. The presses then have to follow the menu's own
    // order, since each panel is opened by a button on the one before it.
    explicit WeaponMenu(int coins) {
        main_menu_1::mission_no = 0;
        GameManager::level_no = 0;
        GameManager1::make_weapon_selection = false;
        t.world().set_service(&opener);
        t.store().set_int("language_selected", 1);
        t.store().set_int("total_coins", coins);
        LevelData levels;
        // Thirty default records are enough to build the menu, so this fixture does not depend on
        // the contents of the shipped level file.
        levels.levels.resize(30);
        register_main_menu_scene(t.world(), levels);
        t.world().load_scene_now("main_menu");
        t.step();
        // The presses use EXPECT because the ASSERT macros return from the enclosing function,
        // which gtest cannot do inside a constructor. A failed press is therefore recorded and the
        // constructor runs on.
        EXPECT_TRUE(t.press("play_btn"));
        EXPECT_TRUE(t.press("mission_0"));
        t.step(2);
        EXPECT_TRUE(t.press("level_1"));
        t.step();
    }
    // A missing object counts as not shown, so a false result alone does not prove that the object
    // exists. An object that is switched on under a hidden parent is not shown either.
    bool shown(const std::string& name) {
        const Object* o = t.world().find(name);
        return o && o->active_in_hierarchy();
    }
    weapon_selection& panel() { return *t.named("Weapon_Selection").get<weapon_selection>(); }
    int coins() { return t.store().get_int("total_coins"); }
    // The default of -1 sets a level that was never stored apart from a stored 0.
    int level(int rifle, const char* kind) {
        return t.store().get_int("weapon_" + std::to_string(rifle) + "_" + kind, -1);
    }
    // Reads the label of a hidden button too, which the upgrade test needs at the highest level.
    // The button must have a child named price, as the result of the search is used unchecked.
    std::string price_of(const std::string& upgrade_btn) {
        return t.named(upgrade_btn).transform().find("price")->get<Text>()->text;
    }
    // The four rifles form a ring, so three presses reach the furthest one; from 1 to 3 it takes
    // two. The bound of four ends the loop even if the button stops changing the rifle.
    void browse_to(int rifle) {
        for (int i = 0; i < 4 && panel().current_weapon != rifle; ++i) EXPECT_TRUE(t.press("next_weapon_btn"));
    }
    // Leaves the panel and comes back to it, as the way back from the shop does.
    void reopen() {
        Object& weapons = t.named("Weapon_Selection");
        // Switching the object off and on makes the panel and its rows read the stored values
        // again, so values stored behind their back show up.
        weapons.set_active(false);
        weapons.set_active(true);
        t.step();
    }
    // The release gets a frame of its own, so that a second call with the same key counts as a new
    // press and not as a key still held.
    void key(const char* name) {
        t.input().key_down(name);
        t.step();
        t.input().key_up(name);
        t.step();
    }

    TestWorld t;
    // Must stay below t, whose log it takes: members are built in the order of declaration.
    LinkService opener{t.world().log()};
};

TEST(WeaponPanel, AFreshInstallOwnsRifleOneAtLevelOneAndShowsItTurning) {
    WeaponMenu m(10);
    for (int rifle = 1; rifle <= 4; ++rifle) {
        EXPECT_EQ(m.t.store().get_int("weapons_unlocked_" + std::to_string(rifle)), rifle == 1 ? 1 : 0) << rifle;
    }
    // The value under this key is the number of the chosen rifle, not a flag for rifle 1; after
    // rifle 2 is bought it holds 2.
    EXPECT_EQ(m.t.store().get_int("weapon_sel_1"), 1);
    for (const char* kind : {"clipsize", "damage", "zoom"}) EXPECT_EQ(m.level(1, kind), 1) << kind;
    EXPECT_TRUE(m.shown("rifle_1"));
    EXPECT_TRUE(m.shown("clipsize_upgrade_btn_1"));
    EXPECT_EQ(m.price_of("clipsize_upgrade_btn_1"), "120");
    Object& model = m.t.named("Kestrel_showcase");
    const Quat before = model.transform().rotation();
    m.t.step(10);
    // A quaternion and its negative stand for the same rotation, hence the absolute value. It is 1
    // for no turn at all, and 0.99999 corresponds to about half a degree, so rounding alone does
    // not pass for turning.
    EXPECT_LT(std::abs(glm::dot(before, model.transform().rotation())), 0.99999f) << "the rifle turns";
    EXPECT_FALSE(m.t.world().find("Harrier_showcase")) << "only the rifle on show is drawn";
}

TEST(WeaponPanel, BrowsingWrapsBothWaysAndShowsOneRifleWithoutChoosingIt) {
    WeaponMenu m(10);
    const struct {
        const char* button;
        int expected;
    } steps[] = {{"prev_weapon_btn", 4}, {"prev_weapon_btn", 3}, {"next_weapon_btn", 4},
                 {"next_weapon_btn", 1}, {"next_weapon_btn", 2}};
    // From rifle 1 the steps go 4, 3, 4, 1, 2, which crosses the end of the ring once in each
    // direction. The last step leaves rifle 2 on show for the checks after the loop.
    for (const auto& s : steps) {
        ASSERT_TRUE(m.t.press(s.button));
        EXPECT_EQ(m.panel().current_weapon, s.expected) << s.button;
        for (int rifle = 1; rifle <= 4; ++rifle) {
            EXPECT_EQ(m.shown("rifle_" + std::to_string(rifle)), rifle == s.expected) << s.button << " " << rifle;
        }
    }
    EXPECT_TRUE(m.shown("buy_btn_2")) << "a rifle not owned shows its price and buy button";
    EXPECT_FALSE(m.shown("clipsize_upgrade_btn_2"));
    EXPECT_EQ(m.t.store().get_int("weapon_sel_1"), 1);
}

TEST(WeaponPanel, BuyingTakesThePriceOnlyWhenTheCoinsSuffice) {
    const struct {
        const char* what;
        int coins;
        bool bought;
        int coins_after;
    } cases[] = {{"exactly the price", 650, true, 0},
                 {"one coin short", 649, false, 649},
                 {"more than enough", 1000, true, 350}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new menu for each case keeps the purchase and the coins of one row out of the next.
        WeaponMenu m(c.coins);
        m.browse_to(2);
        ASSERT_TRUE(m.t.press("buy_btn_2"));
        m.t.step();
        EXPECT_EQ(m.t.store().get_int("weapons_unlocked_2"), c.bought ? 1 : 0);
        EXPECT_EQ(m.coins(), c.coins_after);
        // Buying also chooses the rifle, while a refused purchase leaves rifle 1 chosen.
        EXPECT_EQ(m.t.store().get_int("weapon_sel_1"), c.bought ? 2 : 1);
        EXPECT_EQ(m.shown("not_enough_coins"), !c.bought);
        EXPECT_EQ(m.shown("clipsize_upgrade_btn_2"), c.bought) << "the owned view replaces the locked one";
        EXPECT_EQ(m.t.named("coins_value").get<Text>()->text, std::to_string(c.coins_after));
    }
}

TEST(WeaponPanel, UpgradingChargesTheShownPriceUpToTheHighestLevel) {
    const struct {
        const char* what;
        int stored_level;
        int coins;
        int level_after;
        int coins_after;
        const char* price_after;
    } cases[] = {{"exactly the price", 1, 120, 2, 0, "260"},
                 {"one coin short", 1, 119, 1, 119, "120"},
                 {"the last level", 2, 300, 3, 40, ""},
                 {"at the highest level", 3, 500, 3, 500, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WeaponMenu m(c.coins);
        // The row reads the stored level each time it is shown.
        m.t.store().set_int("weapon_1_damage", c.stored_level);
        m.reopen();
        EXPECT_EQ(m.shown("damage_upgrade_btn_1"), c.stored_level < 3);
        // The message goes straight to the row because the button is hidden at level 3. That way
        // the row's own check against going past the highest level is put to the test.
        m.t.named("damage_row_1").send_message("upgrade_pressed");
        m.t.step();
        EXPECT_EQ(m.level(1, "damage"), c.level_after);
        EXPECT_EQ(m.coins(), c.coins_after);
        EXPECT_EQ(m.price_of("damage_upgrade_btn_1"), c.price_after);
        EXPECT_EQ(m.shown("damage_upgrade_btn_1"), c.level_after < 3);
        // The notice belongs to a lack of coins alone. In the last row the level stays at 3 as
        // well, but there the highest level is the reason and no notice may appear.
        EXPECT_EQ(m.shown("not_enough_coins"), c.level_after == c.stored_level && c.stored_level < 3);
        EXPECT_EQ(m.t.named("coins_value").get<Text>()->text, std::to_string(c.coins_after));
        const Object& row = m.t.named("damage_row_1");
        for (int k = 1; k <= 3; ++k) {
            // Pips fill up to the level: at level 2 the first two are on and the third is off.
            EXPECT_EQ(row.transform().find("pip_" + std::to_string(k))->active_self(), k <= c.level_after) << k;
        }
    }
}

TEST(WeaponPanel, ContinuingCopiesTheShownRiflesLevelsAndOnlyAnOwnedRifleGoesOn) {
    WeaponMenu m(0);
    // Ownership is stored after the panel has opened, so browsing to rifle 3 has to look it up
    // then. Its damage level is left unset on purpose, to see the value the row fills in.
    m.t.store().set_int("weapons_unlocked_3", 1);
    m.t.store().set_int("weapon_3_clipsize", 3);
    m.t.store().set_int("weapon_3_zoom", 2);
    m.browse_to(2);
    ASSERT_TRUE(m.t.press("weapons_next_btn"));
    EXPECT_FALSE(m.shown("store_panel_play")) << "rifle 2 is not owned";
    EXPECT_EQ(m.t.store().get_int("weapon_sel_1"), 1);

    m.browse_to(3);
    ASSERT_TRUE(m.t.press("weapons_next_btn"));
    const game_data& data = game_data::Instance(m.t.world());
    EXPECT_EQ(m.t.store().get_int("weapon_sel_1"), 3);
    // The levels differ from each other, 3, 1 and 2, so a mix-up between the three fields would
    // show.
    EXPECT_EQ(data.ist_clip_size, 3);
    EXPECT_EQ(data.ist_damage, 1) << "the rifle's rows stored their first level when shown";
    EXPECT_EQ(data.zoom, 2);
    EXPECT_TRUE(m.shown("store_panel_play"));
    EXPECT_TRUE(m.shown("Weapon_Selection")) << "the shop opens over the panel, which it goes back to";

    // Shown again, the panel starts at the chosen rifle.
    m.key("Escape");
    m.reopen();
    EXPECT_EQ(m.panel().current_weapon, 3);
    EXPECT_TRUE(m.shown("rifle_3"));
}

TEST(WeaponPanel, BackAndEscapeLeadToTheLevelsOrInBattleToTheMainMenu) {
    for (const char* way : {"weapons_back_btn", "Escape"}) {
        for (const int mode : {0, 1}) {
            SCOPED_TRACE(std::string(way) + " in mode " + std::to_string(mode));
            WeaponMenu m(10);
            // The mode changes while the panel is already open, so the way back has to be decided
            // on leaving and not when the panel opens.
            game_data::Instance(m.t.world()).set_gameMode(mode);
            // The conversion to std::string compares the text; comparing the two char pointers
            // would compare addresses.
            if (std::string(way) == "Escape") {
                m.key("Escape");
            } else {
                ASSERT_TRUE(m.t.press(way));
            }
            EXPECT_FALSE(m.shown("Weapon_Selection"));
            EXPECT_EQ(m.shown("main_menu_panel"), mode == 1);
            EXPECT_EQ(m.shown("level_selection_panel"), mode == 0);
        }
    }
}

TEST(WeaponPanel, TheRateButtonOpensTheGamesStorePage) {
    WeaponMenu m(10);
    // With an empty link the log check below would have nothing but the prefix to look for.
    ASSERT_FALSE(links::rate_us_link.empty());
    ASSERT_TRUE(m.t.press("weapons_rate_btn"));
    EXPECT_TRUE(m.t.logged("open link: " + links::rate_us_link));
    EXPECT_TRUE(m.shown("Weapon_Selection"));
}

TEST(WeaponPanel, TheKeysReachTheBrowseBuyAndUpgradeButtons) {
    WeaponMenu m(1000);
    const menu_keys& keys = *m.t.named("main_menu").get<menu_keys>();
    std::set<std::string> reached;
    // Twelve presses for eight expected buttons leave room for other controls and for starting
    // anywhere in the round. The set drops repeats, so the order of the focus is not fixed by this
    // test.
    for (int i = 0; i < 12; ++i) {
        m.key("Tab");
        ASSERT_NE(keys.focused(), nullptr);
        reached.insert(keys.focused()->object().name());
    }
    for (const char* button : {"prev_weapon_btn", "next_weapon_btn", "clipsize_upgrade_btn_1", "damage_upgrade_btn_1",
                               "zoom_upgrade_btn_1", "weapons_back_btn", "weapons_rate_btn", "weapons_next_btn"}) {
        EXPECT_TRUE(reached.count(button)) << button;
    }
    EXPECT_FALSE(reached.count("buy_btn_2")) << "a hidden rifle's buttons are out of reach";
    while (keys.focused()->object().name() != "next_weapon_btn") m.key("Tab");
    m.key("Return");
    EXPECT_TRUE(m.shown("rifle_2"));
    while (keys.focused()->object().name() != "buy_btn_2") m.key("Tab");
    m.key("Return");
    EXPECT_EQ(m.t.store().get_int("weapons_unlocked_2"), 1);
    // Buying rifle 2 by key costs the same 650 as by press, which leaves 350 of the 1000 coins.
    EXPECT_EQ(m.coins(), 350);
}

TEST(WeaponPanel, ALevelNeverStoredIsCopiedAsZero) {
    TestWorld t;
    t.store().set_int("weapon_sel_1", 2);
    t.store().set_int("weapon_2_zoom", 3);
    Object& panel = t.world().create("Weapon_Selection");
    panel.set_active(false);
    // The panel is added while its object is off, so that switching it on is what starts it. There
    // are no upgrade rows here to store a first level, unlike in the menu. No step follows, so the
    // levels must be copied by the time set_active returns.
    panel.add<weapon_selection>();
    panel.set_active(true);
    const game_data& data = game_data::Instance(t.world());
    EXPECT_EQ(data.ist_clip_size, 0);
    EXPECT_EQ(data.ist_damage, 0);
    EXPECT_EQ(data.zoom, 3);
}

// Rifle 1 at the given levels, taken through the menu's weapon selection into level 2 of the
// shipped missions (level 1 never sways).
struct MissionWithLevels {
    // The levels are stored before the menu loads, so the panel meets them as it would meet an
    // earlier player's data. Unlike WeaponMenu, this registers the whole game content with the
    // shipped level file.
    MissionWithLevels(int clip_size, int stability, int zoom) {
        t.world().set_service(&ads);
        register_game_content(t.world(), load_level_data(default_level_file()));
        t.store().set_int("language_selected", 1);
        t.store().set_int("levels_unlocked", 2);
        t.store().set_int("weapon_1_clipsize", clip_size);
        t.store().set_int("weapon_1_damage", stability);
        t.store().set_int("weapon_1_zoom", zoom);
        main_menu_1::mission_no = 0;
        GameManager1::make_weapon_selection = false;
        t.world().load_scene_now("main_menu");
        t.step();
        EXPECT_TRUE(t.press("play_btn"));
        EXPECT_TRUE(t.press("mission_0"));
        t.step(2);
        EXPECT_TRUE(t.press("level_2"));
        // Going on from the panel copies the levels of rifle 1 into game_data, so this press comes
        // before the mission loads. The shop it opens is passed over by loading the scene
        // directly.
        EXPECT_TRUE(t.press("weapons_next_btn"));
        mission_test::reset_mission_statics(2);
        t.world().load_scene_now("1");
        t.step(2);
    }
    // The list is indexed by rifle number, so rifle 1 is at index 1.
    Gun& rifle() { return *t.world().find_with_tag("Player")->get<GunHanddle>()->Guns[1]; }
    // Adds up the cartridges' own flags, each counting as 0 or 1. It looks at five of them, more
    // than the largest magazine of 3, so that one lit by mistake is counted too.
    int cartridges_shown() {
        int shown = 0;
        for (int k = 1; k <= 5; ++k) {
            shown += t.named("bullet_" + std::to_string(k)).active_self();
        }
        return shown;
    }

    TestWorld t;
    AdMediation ads{t.store()};
};

TEST(WeaponLevelsInTheMission, TheMagazineSwayAndScopeFollowTheStoredLevels) {
    const struct {
        int clip_size, stability, zoom;
        float sway_across, sway_up, zoom_depth;
    } cases[] = {{1, 1, 1, 0.35f, 0.2f, 20.0f},
                 {2, 3, 2, 0.175f, 0.1f, 25.0f},
                 {3, 5, 3, 0.0f, 0.0f, 30.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE("levels " + std::to_string(c.clip_size) + "/" + std::to_string(c.stability) + "/" +
                     std::to_string(c.zoom));
        MissionWithLevels m(c.clip_size, c.stability, c.zoom);
        // Stops here if the mission did not load, since the lines below use the player and its
        // parts without a check.
        ASSERT_EQ(m.t.world().scene_name(), "1");
        EXPECT_EQ(m.rifle().clip_size_bullets, c.clip_size);
        EXPECT_EQ(m.rifle().AmmoIn, c.clip_size);
        EXPECT_FLOAT_EQ(m.rifle().zoom_threshold, c.zoom_depth);
        const MouseLook& look = *m.t.world().find_with_tag("Player")->get<MouseLook>();
        EXPECT_NEAR(look.noiseX, c.sway_across, 1e-5f);
        EXPECT_NEAR(look.noiseY, c.sway_up, 1e-5f);
        ASSERT_TRUE(m.t.press("tap_to_start"));
        m.t.step();
        EXPECT_EQ(m.cartridges_shown(), c.clip_size) << "the magazine display starts full";
        EXPECT_EQ(m.rifle().clip_size_panel.get(), m.t.world().find("clip_size_panel")) << "the rifle reports to it";
    }
}

// A damaged file may hold any level: the rifle still holds a round, or it could never fire, and
// the sway stays within what the levels give.
TEST(WeaponLevelsInTheMission, LevelsOutOfRangeStillGiveAPlayableRifle) {
    const struct {
        int clip_size, stability;
        float sway_across;
    } cases[] = {{-4, 99, 0.0f}, {0, -7, 0.4375f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.clip_size) + "/" + std::to_string(c.stability));
        MissionWithLevels m(c.clip_size, c.stability, 1);
        EXPECT_EQ(m.rifle().clip_size_bullets, 1);
        EXPECT_NEAR(m.t.world().find_with_tag("Player")->get<MouseLook>()->noiseX, c.sway_across, 1e-5f);
    }
}

TEST(MagazineDisplay, ShowsTheRoundsLeftAndPlaysTheSpentCaseAfterEveryShot) {
    TestWorld t;
    // Set before the display is created, which takes its full count from here when it starts.
    game_data::Instance(t.world()).ist_clip_size = 3;
    Object& panel = t.world().create("clip_size_panel");
    clip_size_manager& magazine = panel.add<clip_size_manager>();
    // Entry 0 stays empty, so that bullets[k] is cartridge k. The counting loop below starts at 1
    // because this entry has no object behind it.
    magazine.bullets.emplace_back();
    // Four cartridges for a magazine of three: the fourth must be switched off when the display
    // starts.
    for (int k = 1; k <= 4; ++k) {
        magazine.bullets.push_back(t.world().create("bullet_" + std::to_string(k), &panel).ref());
    }
    Object& spent = t.world().create("fired_bullet_anim", &panel);
    spent.set_active(false);
    magazine.fired_bullet_anim = spent.ref();
    t.step();
    const auto rounds_shown = [&] {
        int shown = 0;
        for (std::size_t k = 1; k < magazine.bullets.size(); ++k) shown += magazine.bullets[k]->active_self();
        return shown;
    };
    EXPECT_EQ(rounds_shown(), 3);
    EXPECT_EQ(magazine.last_time_bullets, 3);
    const struct {
        int rounds_left;
        bool spent_case;
    } shots[] = {{2, true}, {1, true}, {0, true}, {3, false}, {2, true}};
    for (const auto& s : shots) {
        // Hidden before each message, so that finding it on afterwards proves that this very
        // message switched it on.
        spent.set_active(false);
        panel.send_message("set_bullet_active", s.rounds_left);
        EXPECT_EQ(rounds_shown(), s.rounds_left);
        EXPECT_EQ(spent.active_self(), s.spent_case) << s.rounds_left;
        EXPECT_EQ(magazine.last_time_bullets, 3) << "the full count is kept";
    }
}

}  // namespace
}  // namespace bc
