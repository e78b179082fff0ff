#pragma once

#include "support/test_world.h"

namespace bc::menu_test {

// Puts the process-wide values the menu reads back as a fresh start has them, and registers a
// stand-in for the mission scene (scene number 1) that the menu loads.
void reset_menu_statics(test::TestWorld& t);

// Loads the real menu scene over `levels_shipped` empty levels and steps its first frame.
void open_menu_scene(test::TestWorld& t, int levels_shipped = 90);

}  // namespace bc::menu_test

namespace bc::test {

// Loads the shipped menu scene over 90 levels as a returning player opens it (the language
// chosen already) and steps one frame.
void open_menu_as_returning_player(TestWorld& t);

}  // namespace bc::test
