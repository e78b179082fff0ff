#pragma once

#include <filesystem>
#include <string>

namespace bc {

// Where the player's progress lives: the given directory, or $XDG_DATA_HOME/brindlecrest,
// or ~/.local/share/brindlecrest. The directory is created when missing.
std::filesystem::path resolve_data_dir(const std::string& requested);

}  // namespace bc
