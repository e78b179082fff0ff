/*
 * Declares the command line to CLI11, parses it into Options and settles what one option means for
 * another. Numbers go through add_number, which takes the text whole and checks it against a
 * range, so one out of range ends the parse with a message. Most options write straight into
 * Options while app.parse runs; the window size waits in a local string. What depends on several
 * options, or on whether one was given at all, is worked out after the parse. A returned code ends
 * the program, and nothing returned lets it go on.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <type_traits>

#include "platform/services/calendar.h"

namespace bc {

namespace {

constexpr int min_window_side = 160;
// Has five digits, which the digit limit in parse_window_size relies on.
constexpr int max_window_side = 16384;
// About 46 hours at 60 frames a second: a frame limit, never a run without end.
constexpr long max_frames = 10'000'000;

// The whole text as one decimal number of type T from `min` to `max`; nothing for anything
// else, a number that is not finite or does not fit the type included.
template <typename T>
std::optional<T> number_in(const std::string& text, T min, T max) {
    T value{};
    const char* end = text.data() + text.size();
    // from_chars skips no spaces and takes no leading '+'. It stops at the first character that
    // does not fit, so "12px" leaves stop short of end and is refused, as is empty text.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars reads "inf" and "nan" without an error, so they have to be caught here.
        if (!std::isfinite(value)) return std::nullopt;
    }
    if (!(value >= min && value <= max)) return std::nullopt;
    return value;
}

template <typename T>
std::string range_text(T min, T max) {
    // For --frame-time this reads "a number from 0.001 to 1".
    std::ostringstream s;
    s << (std::is_floating_point_v<T> ? "a number" : "a whole number") << " from " << min << " to " << max;
    return s.str();
}

// An option taking one number from `min` to `max`; anything else is refused with the range.
template <typename T>
CLI::Option* add_number(CLI::App& app, const std::string& name, T& target, T min, T max, const std::string& help) {
    // Runs during app.parse, after add_number has returned: the name and limits are therefore
    // copied, and the target is held by reference and must outlive the parse.
    const auto store = [&target, name, min, max](const std::string& text) {
        const std::optional<T> value = number_in(text, min, max);
        if (!value) throw CLI::ValidationError(name, text + " is not " + range_text(min, max));
        target = *value;
    };
    // The option is taken as a string so that number_in judges the text; the type name makes the
    // help show a number all the same.
    return app.add_option_function<std::string>(name, store, help)->type_name(std::is_floating_point_v<T> ? "NUMBER" : "INT");
}

// "WxH" with both sides within the limits; false for anything else.
bool parse_window_size(const std::string& text, int& width, int& height) {
    // Splits at the first 'x': "1280x720" gives "1280" and "720". In "1x2x3" the second side would
    // be "2x3", which the digit check refuses.
    const auto x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 == text.size()) return false;
    const auto side = [](const std::string& digits, int& out) {
        // Checked before std::stoi, which would throw on text without digits or on a number too
        // big for int. Five digits always fit.
        if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
        out = std::stoi(digits);
        return out >= min_window_side && out <= max_window_side;
    };
    // The width may already be written when the height is refused, so the outputs count only when
    // this returns true.
    return side(text.substr(0, x), width) && side(text.substr(x + 1), height);
}

}  // namespace

std::optional<int> parse_options(int argc, const char* const* argv, Options& o, std::ostream& out, std::ostream& err) {
    CLI::App app{"Brindlecrest: a sniper game of ring boards, islands and bullet cameras", "brindlecrest"};
    app.add_flag("--headless", o.headless, "Run with no window, no GPU and no sound device, at a fixed step");
    // The lowest limit is 0, so the default of -1 can only mean that no limit was given.
    add_number(app, "--frames", o.frames, 0L, max_frames, "Stop after this many frames");
    add_number(app, "--seed", o.seed, std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max(),
               "Seed of the game's random generator (same seed, same game)");
    // The lower limit keeps the step above zero; a headless run divides its time limit by it to
    // get a frame count.
    add_number(app, "--frame-time", o.frame_time, 0.001f, 1.0f,
               "Seconds per frame of a headless run; given to a windowed run, each frame steps that much");
    app.add_option("--data-dir", o.data_dir, "Where progress is stored (default $XDG_DATA_HOME/brindlecrest)");
    app.add_flag("--log", o.log, "Print the debug log to stderr");
    app.add_flag("--dev-build", o.dev_build, "Run as a development build (testing mode: many coins, ads for testing)");
    app.add_option("--scene", o.scene, "Start in this scene instead of the first one");
    // Starts at 1 because 0 stands for the menu.
    add_number(app, "--level", o.level, 1, std::numeric_limits<int>::max(), "Play this level straight after the start-up");
    app.add_flag("--battle", o.battle, "Play a battle from the menu's battle button straight after the start-up");
    app.add_option("--script", o.script, "Play the input of this script file");
    // A skill of 0 still means a bot plays; only the negative default means none.
    add_number(app, "--autoplay", o.autoplay, 0.0f, 1.0f, "Let the built-in bot play, with this skill from 0 to 1");
    app.add_option("--report", o.report, "Write one JSON line per ended mission to this file");
    app.add_option("--purchases", o.purchases, "How a headless run answers a purchase: approve or decline (default)")
        ->check(CLI::IsMember({"approve", "decline"}));
    app.add_option("--consent", o.consent, "How a headless first run answers the ad consent question: accept (default) or deny")
        ->check(CLI::IsMember({"accept", "deny"}));
    app.add_option("--network", o.network, "Whether the game sees a network: on or off (default: any interface but loopback up)")
        ->check(CLI::IsMember({"on", "off"}));
    app.add_option("--platform", o.platform, "The platform the rules see: android (default), ios or desktop")
        ->check(CLI::IsMember({"android", "ios", "desktop"}));
    app.add_option("--servers", o.servers, "Take the cross-promotion hosts from this file (the shape of data/servers.json)");
    app.add_option("--date", o.date, "Today's date for the ads' release date, YYYY-MM-DD (default: the clock's, in UTC)")
        ->type_name("YYYY-MM-DD")
        ->check(CLI::Validator(
            [](std::string& text) { return Calendar::parse(text) ? std::string() : "expected a date as YYYY-MM-DD"; },
            "YYYY-MM-DD"));
    // Filled during the parse, so it has to live until app.parse returns.
    std::string window_size;
    app.add_option("--window", window_size, "Size of the window in pixels (default 1280x720)")
        ->type_name("WxH")
        ->check(CLI::Validator(
            [](std::string& text) {
                // Throwaway sides: the validator only judges the text. The real ones are set after
                // the parse.
                int w = 0;
                int h = 0;
                return parse_window_size(text, w, h) ? std::string() : "expected WxH with each side from 160 to 16384";
            },
            "WxH"));
    app.add_flag("--fullscreen", o.window.fullscreen, "Fill the screen");
    // The flag turns a setting off, so it needs a callback; a plain flag would store true.
    app.add_flag("--no-vsync", [&o](std::int64_t) { o.window.vsync = false; },
                 "Draw frames as fast as possible, not at the display's rate");
    app.add_option("--screenshot", o.window.screenshot, "Save the last frame as a PNG file and quit (needs --frames)")
        ->needs("--frames");
    app.add_flag("--stats", o.window.stats, "Print the frame count and frame times of each scene when the window closes");
    add_number(app, "--render-scale", o.window.render_scale, 0.5f, 1.0f,
               "Draw the 3D view at this share of the window's resolution (default: picked from the frame times)");

    CLI::App* prefs = app.add_subcommand("prefs", "List, read and write the stored settings");
    // Names without dashes are positional. The action is required only once prefs itself is given,
    // so a plain game run is not asked for it.
    prefs->add_option("action", o.prefs_action, "list, get or set")->required()->check(CLI::IsMember({"list", "get", "set"}));
    // Key and value stay optional for CLI11 since list takes neither; get and set are checked
    // after the parse.
    prefs->add_option("key", o.prefs_key, "The key to read or write");
    prefs->add_option("value", o.prefs_value, "The value to write");
    prefs->add_option("--type", o.prefs_type, "Type of a new setting (an existing one keeps its type)")->check(CLI::IsMember({"int", "float", "string"}));
    // Bound to the same field as the main option, so the directory can be given before or after
    // the word prefs.
    prefs->add_option("--data-dir", o.data_dir, "Where progress is stored");
    CLI::App* events = app.add_subcommand("events", "Print the recorded analytics events, one a line");
    events->add_option("--data-dir", o.data_dir, "Where progress is stored");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help arrives here as well, as a ParseError: app.exit writes the help to
        // the first stream and returns 0, while a real error goes to the second with a nonzero
        // code.
        std::ostringstream o_out;
        std::ostringstream o_err;
        const int code = app.exit(e, o_out, o_err);
        out << o_out.str();
        err << o_err.str();
        return code;
    }
    // Asks whether the option was given, because 0 is also a seed a player may choose.
    o.seed_given = app.count("--seed") > 0;
    if (o.battle && o.level > 0) {
        err << "--battle and --level each start a game of their own: give one of them\n";
        return 2;
    }
    // A battle needs the network, so it is on unless the run turns it off on purpose.
    if (o.battle && o.network.empty()) o.network = "on";
    // The result can be ignored: the validator has already accepted this text. Without --window
    // the default size stays.
    if (!window_size.empty()) parse_window_size(window_size, o.window.width, o.window.height);
    o.window.frames = o.frames;
    // A headless run uses frame_time even by default; a windowed one gets a fixed step only when
    // the option was given.
    if (app.count("--frame-time") > 0) o.window.fixed_step = o.frame_time;
    o.prefs = prefs->parsed();
    o.events = events->parsed();
    if (o.prefs) {
        if ((o.prefs_action == "get" || o.prefs_action == "set") && o.prefs_key.empty()) {
            err << "prefs " << o.prefs_action << " needs a KEY\n";
            return 2;
        }
        // Counts the argument instead of testing for empty text, so an empty VALUE is told apart
        // from a missing one.
        if (o.prefs_action == "set" && prefs->count("value") == 0) {
            err << "prefs set needs a KEY and a VALUE\n";
            return 2;
        }
    }
    return std::nullopt;
}

}  // namespace bc
