#include "app/options.h"

#include <CLI/CLI.hpp>
#include <sstream>

namespace bc {

std::optional<int> parse_options(int argc, const char* const* argv, Options& o, std::ostream& out, std::ostream& err) {
    CLI::App app{"Brindlecrest: a sniper game of ring boards, islands and bullet cameras", "brindlecrest"};
    app.add_flag("--headless", o.headless, "Run with no window, no GPU and no sound device, at a fixed step");
    app.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--seed", o.seed, "Seed of the game's random generator (same seed, same game)");
    app.add_option("--frame-time", o.frame_time, "Seconds per frame of a headless run")
        ->check(CLI::Range(0.001f, 1.0f));
    app.add_option("--data-dir", o.data_dir, "Where progress is stored (default $XDG_DATA_HOME/brindlecrest)");
    app.add_flag("--log", o.log, "Print the debug log to stderr");
    app.add_flag("--dev-build", o.dev_build, "Run as a development build (testing mode: many coins, ads for testing)");
    app.add_option("--scene", o.scene, "Start in this scene instead of the first one");

    CLI::App* prefs = app.add_subcommand("prefs", "List, read and write the stored settings");
    prefs->add_option("action", o.prefs_action, "list, get or set")->required()->check(CLI::IsMember({"list", "get", "set"}));
    prefs->add_option("key", o.prefs_key, "The key to read or write");
    prefs->add_option("value", o.prefs_value, "The value to write");
    prefs->add_option("--type", o.prefs_type, "Type of the value written")->check(CLI::IsMember({"int", "float", "string"}));
    prefs->add_option("--data-dir", o.data_dir, "Where progress is stored");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        std::ostringstream o_out;
        std::ostringstream o_err;
        const int code = app.exit(e, o_out, o_err);
        out << o_out.str();
        err << o_err.str();
        return code;
    }
    o.seed_given = app.count("--seed") > 0;
    o.prefs = prefs->parsed();
    if (o.prefs) {
        if ((o.prefs_action == "get" || o.prefs_action == "set") && o.prefs_key.empty()) {
            err << "prefs " << o.prefs_action << " needs a KEY\n";
            return 2;
        }
        if (o.prefs_action == "set" && prefs->count("value") == 0) {
            err << "prefs set needs a KEY and a VALUE\n";
            return 2;
        }
    }
    return std::nullopt;
}

}  // namespace bc
