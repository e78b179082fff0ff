#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace bc {

// What the command line asked for.
struct Options {
    bool headless = false;
    long frames = -1;  // -1: run until the game quits
    std::uint64_t seed = 0;
    bool seed_given = false;
    float frame_time = 1.0f / 60.0f;
    std::string data_dir;
    bool log = false;
    bool dev_build = false;  // the development build's testing mode
    std::string scene;  // the scene to start in; empty for the game's first scene

    // The prefs subcommand: list | get KEY | set KEY VALUE [--type int|float|string].
    bool prefs = false;
    std::string prefs_action;
    std::string prefs_key;
    std::string prefs_value;
    std::string prefs_type = "string";
};

// Parses the command line. Returns the exit code to leave with when the program should not
// run (help shown, or a usage error already printed), or nothing to go on.
std::optional<int> parse_options(int argc, const char* const* argv, Options& options, std::ostream& out,
                                 std::ostream& err);

}  // namespace bc
