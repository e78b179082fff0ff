#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace bc {

// The files the game ships with could not be found; the message says where the search looked.
class GameDataNotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The folder of the game's shipped files, recognised by `marker` (a file every copy holds):
// `override_dir` when it is not empty, and then only there, else share/brindlecrest beside the
// folder of `program` (<prefix>/bin/../share/brindlecrest once installed; the build tree stages
// the same layout). Throws GameDataNotFound when the folder found does not hold `marker`.
std::filesystem::path locate_game_data(const std::string& override_dir, const std::filesystem::path& program,
                                       const std::filesystem::path& marker);

// The same for this process: $BC_DATA_DIR and the program's own file (/proc/self/exe).
std::filesystem::path game_data_dir(const std::filesystem::path& marker);

}  // namespace bc
