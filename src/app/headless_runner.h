#pragma once

#include <filesystem>
#include <ostream>

namespace bc {

struct Options;
class SettingsStore;

// Runs the game's scenes with no window at a fixed frame time until the frame limit or until
// the game quits. Returns the exit code.
int run_headless(const Options& options, SettingsStore& store, const std::filesystem::path& data_dir,
                 std::ostream& out, std::ostream& err);

}  // namespace bc
