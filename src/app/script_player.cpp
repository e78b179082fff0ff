#include "app/script_player.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"

namespace bc {

namespace {

// A finger the script's drags use, kept clear of ids a script is likely to use itself.
constexpr int drag_finger = 9;
constexpr std::size_t max_script_bytes = 4u * 1024u * 1024u;

struct CommandShape {
    std::size_t words;
    std::size_t numbers;  // how many leading words must be numbers
};

const std::map<std::string, CommandShape>& commands() {
    static const std::map<std::string, CommandShape> table = {
        {"press", {1, 0}}, {"down", {3, 3}}, {"move", {3, 3}}, {"up", {1, 1}},     {"drag", {5, 5}},
        {"key", {1, 0}},   {"keydown", {1, 0}}, {"keyup", {1, 0}}, {"wheel", {1, 1}},
    };
    return table;
}

bool parse_number(const std::string& word, double& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

double number(const std::string& word) {
    double v = 0.0;
    parse_number(word, v);
    return v;
}

}  // namespace

ScriptPlayer ScriptPlayer::parse(const std::string& text, const std::string& file_name) {
    ScriptPlayer player;
    player.file_name_ = file_name;
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    double last_time = 0.0;
    while (std::getline(in, raw)) {
        ++line;
        const std::string where = file_name + ":" + std::to_string(line) + ": ";
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::string time_word;
        if (!(words >> time_word)) continue;
        Step step;
        step.line = line;
        if (!parse_number(time_word, step.time) || step.time < 0.0) {
            throw ScriptError(where + "a line must start with a time in seconds, not '" + time_word + "'");
        }
        if (step.time < last_time) throw ScriptError(where + "times must not go backwards");
        last_time = step.time;
        if (!(words >> step.command)) throw ScriptError(where + "a command must follow the time");
        auto shape = commands().find(step.command);
        if (shape == commands().end()) throw ScriptError(where + "unknown command '" + step.command + "'");
        for (std::string w; words >> w;) step.words.push_back(w);
        if (step.words.size() != shape->second.words) {
            throw ScriptError(where + step.command + " takes " + std::to_string(shape->second.words) + " values");
        }
        for (std::size_t i = 0; i < shape->second.numbers; ++i) {
            double v = 0.0;
            if (!parse_number(step.words[i], v)) throw ScriptError(where + "'" + step.words[i] + "' is not a number");
        }
        if (step.command == "drag" && number(step.words[4]) <= 0.0) throw ScriptError(where + "a drag needs a duration above 0");
        player.steps_.push_back(std::move(step));
    }
    return player;
}

ScriptPlayer ScriptPlayer::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ScriptError(file.string() + ": cannot be read");
    std::error_code ec;
    if (std::filesystem::file_size(file, ec) > max_script_bytes) throw ScriptError(file.string() + ": larger than 4 MiB");
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.filename().string());
}

void ScriptPlayer::play_due(World& world, double clock_start) {
    const double now = world.time().real_now - clock_start;
    while (next_ < steps_.size() && steps_[next_].time <= now + 1e-9) run(world, steps_[next_++]);
    advance_drags(now, world);
}

void ScriptPlayer::run(World& world, const Step& s) {
    Input& input = world.system<Input>();
    const auto point = [&](std::size_t i) { return Vec2(number(s.words[i]), number(s.words[i + 1])); };
    if (s.command == "press") {
        Object* target = world.find(s.words[0]);
        if (!target) {
            world.log().write(file_name_ + ":" + std::to_string(s.line) + ": no shown object named " + s.words[0]);
            return;
        }
        world.system<Ui>().press(*target);
    } else if (s.command == "down") {
        input.touch_down(static_cast<int>(number(s.words[0])), point(1));
    } else if (s.command == "move") {
        input.touch_move(static_cast<int>(number(s.words[0])), point(1));
    } else if (s.command == "up") {
        input.touch_up(static_cast<int>(number(s.words[0])));
    } else if (s.command == "drag") {
        drags_.push_back({point(0), point(2), s.time, number(s.words[4])});
    } else if (s.command == "key") {
        input.key_down(s.words[0]);
        input.key_up(s.words[0]);
    } else if (s.command == "keydown") {
        input.key_down(s.words[0]);
    } else if (s.command == "keyup") {
        input.key_up(s.words[0]);
    } else if (s.command == "wheel") {
        input.scroll(static_cast<float>(number(s.words[0])));
    }
}

void ScriptPlayer::advance_drags(double now, World& world) {
    Input& input = world.system<Input>();
    for (Drag& d : drags_) {
        if (!d.down) {
            input.touch_down(drag_finger, d.from);
            d.down = true;
            continue;
        }
        const float t = static_cast<float>(std::clamp((now - d.start) / d.duration, 0.0, 1.0));
        input.touch_move(drag_finger, d.from + (d.to - d.from) * t);
        if (t >= 1.0f) {
            input.touch_up(drag_finger);
            d.lifted = true;
        }
    }
    std::erase_if(drags_, [](const Drag& d) { return d.lifted; });
}

}  // namespace bc
