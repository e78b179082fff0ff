/*
 * Puts the main menu into a known state for a test, then registers its scene over empty levels,
 * loads it and steps one frame. The functions that open the menu do not reset the statics, so a
 * test that needs a fresh start calls the reset first.
 */
#include "menu_fixture.h"

#include "content/level_data.h"
#include "content/main_menu_scene.h"
#include "core/GameManager.h"
#include "core/loading_text.h"
#include "core/preloadingscene.h"
#include "menus/GameManager1.h"
#include "menus/main_menu_1.h"

namespace bc::menu_test {

void reset_menu_statics(test::TestWorld& t) {
    // Statics outlive a test world, so values left by one test would reach the next one in the
    // same process.
    main_menu_1::mission_no = 0;
    GameManager::level_no = 0;
    GameManager1::isMusicMute = GameManager1::isSoundMute = GameManager1::make_weapon_selection = false;
    preloadingscene::ignore_country = false;
    loading_text::started = 0;
    t.world().scenes().add("1", 1, [](World& w) { w.create("mission"); });
}

void open_menu_scene(test::TestWorld& t, int levels_shipped) {
    LevelData levels;
    // The count must not be negative, because the cast would turn it into a huge size.
    levels.levels.resize(static_cast<std::size_t>(levels_shipped));
    register_main_menu_scene(t.world(), levels);
    t.world().load_scene_now("main_menu");
    t.step();
}

}  // namespace bc::menu_test

namespace bc::test {

void open_menu_as_returning_player(TestWorld& t) {
    // Stored before the scene loads, so the choice is in place when the menu starts.
    t.store().set_int("language_selected", 1);
    menu_test::open_menu_scene(t);
}

}  // namespace bc::test
