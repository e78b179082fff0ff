#pragma once

#include "support/test_world.h"

namespace bc::test {

// Loads the shipped menu scene over 90 levels as a returning player opens it (the language
// chosen already) and steps one frame.
void open_menu_as_returning_player(TestWorld& t);

}  // namespace bc::test
