/*
 * Locks the level buttons by the stored "levels_unlocked" and, on a press, compares the level with
 * that number again before it sets the level and game mode and loads scene "1".
 */
#include "menus/level_picker.h"

#include "core/GameManager.h"
#include "core/game_data.h"
#include "platform/services/settings_store.h"

namespace bc {

namespace {

SettingsStore& store_of(const World& world) {
    return world.require_service<SettingsStore>("level_picker needs the settings store");
}

}  // namespace

void level_picker::start() {
    // What the menu writes at its first start.
    SettingsStore& store = store_of(world());
    if (!store.has_key("levels_unlocked")) store.set_int("levels_unlocked", 1);
    if (!store.has_key("language_selected")) store.set_int("language_selected", 1);

    const int unlocked = levels_unlocked();
    for (std::size_t i = 0; i < level_buttons.size(); ++i) {
        // Index i stands for level i + 1: with 3 levels unlocked, indices 0 to 2 can be pressed
        // and index 3 cannot.
        if (Button* button = level_buttons[i].get()) button->interactable = static_cast<int>(i) + 1 <= unlocked;
    }
}

void level_picker::level_pressed(int level) {
    if (level < 1 || level > levels_unlocked()) return;
    GameManager::level_no = level;
    game_data::Instance(world()).set_gameMode(0);
    world().load_scene("1");
}

int level_picker::levels_unlocked() const { return store_of(world()).get_int("levels_unlocked", 1); }

}  // namespace bc
