#pragma once

#include <ostream>

namespace bc {

struct Options;
class SettingsStore;

// Runs the game's scenes as the options ask: headless at a fixed frame time until the frame
// limit or until a directly played level has ended and settled, or in the window at the pace
// of the clock until the frame limit or until the player closes the window. Returns the exit
// code: 3 for bad level data, 2 for a file, scene or level the options name that cannot be used
// (a report file that fails to take a line included), 4 when progress could not be saved, 5 when
// the game data folder is not found.
int run_game(const Options& options, SettingsStore& store, std::ostream& out, std::ostream& err);

}  // namespace bc
