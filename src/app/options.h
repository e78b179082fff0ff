#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "app/window_options.h"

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
    int level = 0;        // a level to play straight after the start-up; 0 for the menu
    bool battle = false;  // a battle from the menu's battle button straight after the start-up
    std::string script;   // an input script to play
    float autoplay = -1;  // the autoplay bot's skill 0..1; below 0 no bot
    std::string report;   // where to write one JSON line per ended mission
    // How a headless run answers a purchase: "approve" or "decline".
    std::string purchases = "decline";
    // How a headless run answers the ad consent question of a first run: "accept" or "deny".
    std::string consent = "accept";
    // The network the game sees: "on" or "off" fixes it; empty asks the device's interfaces.
    std::string network;
    // The platform the rules see: "android" (the default: the rules are written for phones),
    // "ios" or "desktop".
    std::string platform = "android";
    // A file of the shape of data/servers.json naming other cross-promotion hosts; empty for
    // the shipped one.
    std::string servers;
    // Today's date as the release gate sees it, YYYY-MM-DD; empty for the system clock's (UTC).
    std::string date;
    // The window: --window WxH, --fullscreen, --no-vsync, --screenshot FILE, --stats; its
    // frame limit is --frames.
    WindowOptions window;

    // The prefs subcommand: list | get KEY | set KEY VALUE [--type int|float|string].
    bool prefs = false;
    std::string prefs_action;
    std::string prefs_key;
    std::string prefs_value;
    std::string prefs_type;  // empty: the key's own type, or for a new key the type its value reads as

    // The events subcommand: print the recorded analytics events.
    bool events = false;
};

// Parses the command line. Returns the exit code to leave with when the program should not
// run (help shown, or a usage error already printed), or nothing to go on.
std::optional<int> parse_options(int argc, const char* const* argv, Options& options, std::ostream& out,
                                 std::ostream& err);

}  // namespace bc
