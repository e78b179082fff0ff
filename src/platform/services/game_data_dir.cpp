/*
 * Finds the folder of shipped files by looking for the marker file in one candidate. game_data_dir
 * takes the candidate from the environment or the running program's path, and locate_game_data
 * tests it and throws when the marker is missing. An override that fails is not followed by a look
 * beside the program.
 */
#include "platform/services/game_data_dir.h"

#include <cstdlib>
#include <system_error>

namespace bc {

namespace {

bool holds(const std::filesystem::path& dir, const std::filesystem::path& marker) {
    // With the error code, a folder that cannot be examined counts as not holding the marker
    // instead of throwing a filesystem error.
    std::error_code ec;
    return std::filesystem::is_regular_file(dir / marker, ec);
}

std::filesystem::path own_program() {
    std::error_code ec;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) throw GameDataNotFound("game data not found: cannot tell where the program is (/proc/self/exe: " +
                                   ec.message() + "); set BC_DATA_DIR to the game data folder");
    return program;
}

}  // namespace

std::filesystem::path locate_game_data(const std::string& override_dir, const std::filesystem::path& program,
                                       const std::filesystem::path& marker) {
    if (!override_dir.empty()) {
        const std::filesystem::path dir = std::filesystem::absolute(override_dir);
        if (holds(dir, marker)) return dir;
        throw GameDataNotFound("BC_DATA_DIR=" + override_dir + " is not the game data folder: " +
                               (dir / marker).string() + " is missing");
    }
    // For /opt/bin/game this is /opt/bin/../share/brindlecrest, shortened to
    // /opt/share/brindlecrest. The shortening works on the text alone and follows no symbolic
    // links.
    const std::filesystem::path beside = (program.parent_path() / ".." / "share" / "brindlecrest").lexically_normal();
    if (holds(beside, marker)) return beside;
    throw GameDataNotFound("game data not found: looked for " + (beside / marker).string() + " (beside the program " +
                           program.string() + "); set BC_DATA_DIR to the game data folder");
}

std::filesystem::path game_data_dir(const std::filesystem::path& marker) {
    // The program's own file is only asked for when BC_DATA_DIR does not decide.
    if (const char* dir = std::getenv("BC_DATA_DIR"); dir && *dir) return locate_game_data(dir, {}, marker);
    return locate_game_data("", own_program(), marker);
}

}  // namespace bc
