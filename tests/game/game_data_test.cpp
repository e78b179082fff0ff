/*
 * Exercises how game_data::Instance finds or makes the one game_data of a world. With none in the
 * scene it creates one that outlives scene loads; a single placed one is adopted but still goes
 * with its scene; two placed ones are both discarded for a fresh one. The last test follows the
 * selected weapon, which goes through the store.
 */
#include <gtest/gtest.h>

#include "core/game_data.h"
#include "support/test_world.h"

namespace bc {
namespace {

using test::TestWorld;

constexpr const char* singleton_error = "You have more than one game_data in the scene. You only need 1, it's a singleton!";

// The values of a newly made instance. The tests set other values first (damage 4, zoom 3, mode
// 1), so passing this check also shows that nothing was carried over.
void expect_initial_values(const game_data& g) {
    EXPECT_EQ(g.ist_clip_size, 1);
    EXPECT_EQ(g.ist_damage, 1);
    EXPECT_EQ(g.zoom, 1);
    EXPECT_EQ(g.get_gameMode(), 0);
    EXPECT_TRUE(g.mPlayer_name.empty());
    EXPECT_TRUE(g.oPlayer_name.empty());
}

TEST(GameData, FirstUseCreatesAnInstanceThatSurvivesSceneLoads) {
    TestWorld t;
    t.build([](World&) {}, "first");
    t.world().scenes().add("second", 101, [](World&) {});

    game_data& made = game_data::Instance(t.world());
    expect_initial_values(made);
    EXPECT_EQ(made.object().name(), "game_data");
    EXPECT_TRUE(made.object().survives_scene_loads());
    made.set_gameMode(1);
    made.set_mplayer_name("Sam");

    t.world().load_scene_now("second");
    game_data& later = game_data::Instance(t.world());
    EXPECT_EQ(&later, &made);
    EXPECT_EQ(later.get_gameMode(), 1);
    EXPECT_EQ(later.mPlayer_name, "Sam");
}

TEST(GameData, OnePlacedInTheSceneIsAdoptedRenamedAndLeavesWithItsScene) {
    TestWorld t;
    game_data* placed = nullptr;
    t.build([&](World& w) {
        placed = &w.create("carrier").add<game_data>();
        placed->ist_damage = 4;
    });
    t.world().scenes().add("next", 101, [](World&) {});

    game_data& found = game_data::Instance(t.world());
    EXPECT_EQ(&found, placed);
    EXPECT_EQ(found.object().name(), "game_data");
    EXPECT_FALSE(found.object().survives_scene_loads());
    EXPECT_EQ(found.ist_damage, 4);

    t.world().load_scene_now("next");
    // Told apart from the placed one by its values and its survival flag, not by address: `placed`
    // is no longer valid after the load, and its memory could be reused.
    game_data& fresh = game_data::Instance(t.world());
    expect_initial_values(fresh);
    EXPECT_TRUE(fresh.object().survives_scene_loads());
}

TEST(GameData, TwoPlacedAreBothDestroyedWithOneErrorAndAFreshOneTakesOver) {
    TestWorld t;
    // Refs, not pointers, because both objects die during the test and a ref can still be asked
    // whether its object exists.
    ObjectRef first;
    ObjectRef second;
    t.build([&](World& w) {
        Object& a = w.create("a");
        a.add<game_data>().set_gameMode(1);
        Object& b = w.create("b");
        b.add<game_data>().zoom = 3;
        first = a.ref();
        second = b.ref();
    });

    game_data& made = game_data::Instance(t.world());
    EXPECT_NE(&made.object(), first.get());
    EXPECT_NE(&made.object(), second.get());
    expect_initial_values(made);
    EXPECT_TRUE(made.object().survives_scene_loads());

    t.step();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    // A further call gives the same instance and logs nothing more, so the error count stays at
    // one.
    EXPECT_EQ(&game_data::Instance(t.world()), &made);
    EXPECT_EQ(t.log().count(singleton_error), 1);
}

TEST(GameData, SelectedWeaponIsOneOnAFreshStoreAndIsWrittenThere) {
    TestWorld t;
    t.build([](World&) {});
    game_data& g = game_data::Instance(t.world());

    EXPECT_FALSE(t.store().has_key("weapon_sel_1"));
    // Reading has a side effect: the getter writes the default 1 to the store. The check that the
    // key is absent therefore has to come before the first read.
    EXPECT_EQ(g.get_ist_weapon_no(), 1);
    EXPECT_TRUE(t.store().has_key("weapon_sel_1"));
    EXPECT_EQ(t.store().get_int("weapon_sel_1"), 1);

    g.set_ist_weapon_no(3);
    EXPECT_EQ(g.get_ist_weapon_no(), 3);
    EXPECT_EQ(t.store().get_int("weapon_sel_1"), 3);
}

}  // namespace
}  // namespace bc
