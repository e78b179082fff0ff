#include "menu_fixture.h"

#include "content/level_data.h"
#include "content/main_menu_scene.h"

namespace bc::test {

void open_menu_as_returning_player(TestWorld& t) {
    t.store().set_int("language_selected", 1);
    LevelData levels;
    levels.levels.resize(90);
    register_main_menu_scene(t.world(), levels);
    t.world().load_scene_now("main_menu");
    t.step();
}

}  // namespace bc::test
