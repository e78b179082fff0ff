/*
 * Turns a text script into a checked list of steps and feeds them to a world as its real clock
 * reaches them. parse does all the checking up front (time, command, word count, number ranges),
 * which is why run can index words and numbers without testing them. During play, play_due runs
 * the due steps in script order and then moves the drags; a drag step only queues an entry in
 * drags_, which advance_drags carries from touch down to lift over several calls. next_ only
 * grows, so a step runs once.
 */
#include "app/script_player.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/services/text_file.h"
#include "platform/ui/ui.h"

namespace bc {

namespace {

// A finger the script's drags use, kept clear of the ids a script may use itself.
constexpr int drag_finger = 9;
constexpr std::size_t max_script_bytes = 4u * 1024u * 1024u;
constexpr double max_step_time = 86400.0;  // a day
constexpr double max_pixel = 100000.0;     // far beyond any screen, either way

// What a number of a command stands for and the values it may take.
struct Value {
    const char* name;
    double min;
    double max;
    // Tested on the parsed number and not its spelling, so 2.0 passes as a finger and 2.5 does
    // not.
    bool whole = false;
};

constexpr Value finger{"finger", 0.0, drag_finger - 1, true};
constexpr Value screen_x{"x", -max_pixel, max_pixel};
constexpr Value screen_y{"y", -max_pixel, max_pixel};
constexpr Value seconds{"seconds", 0.0, 3600.0};
constexpr Value notches{"notches", -1000.0, 1000.0};

// `words` is an exact count, and `numbers` must not be longer than it, because step_numbers reads
// one word for each entry.
struct CommandShape {
    std::size_t words;
    std::vector<Value> numbers;  // the leading words that must be numbers
};

// A new command needs a row here and a branch in run: with the row alone it would parse and then
// do nothing when played.
const std::map<std::string, CommandShape>& commands() {
    static const std::map<std::string, CommandShape> table = {
        {"press", {1, {}}},
        {"down", {3, {finger, screen_x, screen_y}}},
        {"move", {3, {finger, screen_x, screen_y}}},
        {"up", {1, {finger}}},
        {"drag", {5, {screen_x, screen_y, screen_x, screen_y, seconds}}},
        {"key", {1, {}}},
        {"keydown", {1, {}}},
        {"keyup", {1, {}}},
        {"wheel", {1, {notches}}},
        {"type", {1, {}}},
    };
    return table;
}

// The whole word must be used up, so "1.5x" fails because reading stops before its end. from_chars
// ignores the locale and takes no leading plus sign; it does accept "inf" and "nan", which the
// last test turns away.
bool parse_number(const std::string& word, double& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// A word as an error message shows it: a very long one is cut short.
std::string shown(const std::string& word) {
    constexpr std::size_t longest = 60;
    return word.size() <= longest ? word : word.substr(0, longest) + "...";
}

// A stream drops trailing zeros, so a limit reads 86400 where std::to_string would give
// 86400.000000.
std::string number_text(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Both ends of the range are allowed.
bool fits(double v, const Value& value) {
    return v >= value.min && v <= value.max && (!value.whole || v == std::floor(v));
}

// For a finger this gives "a whole number from 0 to 8".
std::string range_text(const Value& value) {
    return std::string(value.whole ? "a whole number " : "") + "from " + number_text(value.min) + " to " + number_text(value.max);
}

// The time that starts a line: a number of seconds from 0 to a day.
double step_time(const std::string& word, const std::string& where) {
    double time = 0.0;
    if (!parse_number(word, time) || time < 0.0) {
        throw ScriptError(where + "a line must start with a time in seconds, not '" + shown(word) + "'");
    }
    if (time > max_step_time) {
        throw ScriptError(where + "a time must be at most " + number_text(max_step_time) + " seconds, not '" + shown(word) + "'");
    }
    return time;
}

// The numbers of a step, each within what it stands for.
std::vector<double> step_numbers(const ScriptPlayer::Step& step, const CommandShape& shape, const std::string& where) {
    // parse has already matched the word count to the shape, so step.words[i] exists for each i
    // here.
    std::vector<double> numbers;
    for (std::size_t i = 0; i < shape.numbers.size(); ++i) {
        const Value& value = shape.numbers[i];
        const std::string& word = step.words[i];
        double v = 0.0;
        if (!parse_number(word, v)) throw ScriptError(where + "'" + shown(word) + "' is not a number");
        if (!fits(v, value)) {
            throw ScriptError(where + step.command + ": " + value.name + " must be " + range_text(value) + ", not '" + shown(word) + "'");
        }
        numbers.push_back(v);
    }
    return numbers;
}

// The text a type step's word stands for: \s a space, \b Backspace, \n Enter, \\ a backslash.
std::string typed_text(const std::string& word, const std::string& where) {
    std::string text;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '\\') {
            text += word[i];
            continue;
        }
        // Taking the second character here keeps it from being read again: two backslashes and an
        // s give a backslash and the letter s, not a space. A backslash that ends the word gets
        // '\0' and so falls through to the error.
        const char next = i + 1 < word.size() ? word[++i] : '\0';
        if (next == 's') text += ' ';
        else if (next == 'b') text += '\b';
        else if (next == 'n') text += '\n';
        else if (next == '\\') text += '\\';
        else throw ScriptError(where + "type: a backslash goes before s, b, n or another backslash");
    }
    return text;
}

}  // namespace

// Stops at the first bad line by throwing, so a caller never gets a player with part of a script.
ScriptPlayer ScriptPlayer::parse(const std::string& text, const std::string& file_name) {
    ScriptPlayer player;
    player.file_name_ = file_name;
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    double last_time = 0.0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the line in the file.
        ++line;
        const std::string where = file_name + ":" + std::to_string(line) + ": ";
        // Cut before the line is split, so no word can hold a #, not even the text of a type step.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::string time_word;
        if (!(words >> time_word)) continue;
        Step step;
        step.line = line;
        step.time = step_time(time_word, where);
        // Equal times are allowed and keep their order in the file. play_due relies on this order,
        // since it stops at the first step that is not yet due.
        if (step.time < last_time) throw ScriptError(where + "times must not go backwards");
        last_time = step.time;
        if (!(words >> step.command)) throw ScriptError(where + "a command must follow the time");
        auto shape = commands().find(step.command);
        if (shape == commands().end()) throw ScriptError(where + "unknown command '" + shown(step.command) + "'");
        for (std::string w; words >> w;) step.words.push_back(w);
        // Words are split at white space, so "type Ann Lee" has two words where one is expected
        // and is refused; \s is how a text gets its space.
        if (step.words.size() != shape->second.words) {
            throw ScriptError(where + step.command + " takes " + std::to_string(shape->second.words) + " values");
        }
        step.numbers = step_numbers(step, shape->second, where);
        // The range of `seconds` lets 0 through, but advance_drags divides by the duration.
        if (step.command == "drag" && step.numbers[4] <= 0.0) throw ScriptError(where + "a drag needs a duration above 0");
        // Decoded here and not in run, so a bad escape is reported with its line before anything
        // is played.
        if (step.command == "type") step.words[0] = typed_text(step.words[0], where);
        player.steps_.push_back(std::move(step));
    }
    return player;
}

ScriptPlayer ScriptPlayer::load(const std::filesystem::path& file) {
    const TextFile read = read_text_file(file, max_script_bytes);
    if (!read.problem.empty()) throw ScriptError(file.string() + ": " + read.problem);
    return parse(read.text, file.string());
}

// One call may run several steps, as after a long frame. The small slack in the comparison keeps a
// rounding error in the clock from holding a step back a frame. Drags move after the steps, so one
// that starts now puts its finger down in this same call.
void ScriptPlayer::play_due(World& world, double clock_start) {
    // With a clock_start of 3, a step at 0.5 falls due when real_now reaches 3.5.
    const double now = world.time().real_now - clock_start;
    while (next_ < steps_.size() && steps_[next_].time <= now + 1e-9) run(world, steps_[next_++]);
    advance_drags(now, world);
}

void ScriptPlayer::run(World& world, const Step& s) {
    Input& input = world.system<Input>();
    // Reads the pair at i and i + 1: a down has its finger at 0 and so its point at 1, while a
    // drag has its points at 0 and 2.
    const auto point = [&](std::size_t i) { return Vec2(static_cast<float>(s.numbers[i]), static_cast<float>(s.numbers[i + 1])); };
    const auto finger_of = [&] { return static_cast<int>(s.numbers[0]); };
    if (s.command == "press") {
        Object* target = world.find(s.words[0]);
        if (!target) {
            // Whether the object is there depends on the world at this moment, which parse cannot
            // check, so a miss is logged and the script goes on.
            world.log().write(file_name_ + ":" + std::to_string(s.line) + ": no shown object named " + s.words[0]);
            return;
        }
        world.system<Ui>().press(*target);
    } else if (s.command == "down") {
        input.touch_down(finger_of(), point(1));
    } else if (s.command == "move") {
        input.touch_move(finger_of(), point(1));
    } else if (s.command == "up") {
        input.touch_up(finger_of());
    } else if (s.command == "drag") {
        // Starts from the step's own time and not the current one, so a drag picked up late still
        // ends on schedule.
        drags_.push_back({point(0), point(2), s.time, s.numbers[4]});
    } else if (s.command == "key") {
        input.key_down(s.words[0]);
        input.key_up(s.words[0]);
    } else if (s.command == "keydown") {
        input.key_down(s.words[0]);
    } else if (s.command == "keyup") {
        input.key_up(s.words[0]);
    } else if (s.command == "wheel") {
        input.scroll(static_cast<float>(s.numbers[0]));
    } else if (s.command == "type") {
        input.type_text(s.words[0]);
    }
}

// A drag's first call only puts the finger down at its start; moves begin with the next call. Even
// a drag shorter than a frame therefore takes two calls.
void ScriptPlayer::advance_drags(double now, World& world) {
    Input& input = world.system<Input>();
    for (Drag& d : drags_) {
        if (!d.down) {
            input.touch_down(drag_finger, d.from);
            d.down = true;
            continue;
        }
        // For a drag from x 640 to 740 at 2.0 over 0.5 s, a call at 2.25 gives 0.5 and x 690. One
        // at 2.6 would give 1.2, which is cut to 1, so the last move lands on 740 before the
        // finger lifts.
        const float t = static_cast<float>(std::clamp((now - d.start) / d.duration, 0.0, 1.0));
        input.touch_move(drag_finger, d.from + (d.to - d.from) * t);
        if (t >= 1.0f) {
            input.touch_up(drag_finger);
            d.lifted = true;
        }
    }
    // Removed after the loop, since erasing inside it would break the iteration. finished() waits
    // for this list to empty.
    std::erase_if(drags_, [](const Drag& d) { return d.lifted; });
}

}  // namespace bc
