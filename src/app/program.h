#pragma once

#include <ostream>

namespace bc {

// The whole program behind main(): parses the command line, opens the player's data and runs
// the game (or the prefs command). Returns the process exit code.
int run_program(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace bc
