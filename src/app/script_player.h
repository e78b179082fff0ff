#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace bc {

class World;

// A bad input script: the message names the file and the line.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Plays a small text script of input against a world, at the real times it gives.
//
//   # comment
//   0.5  press tap_to_start        click the button on the object of that name
//   1.0  down 0 640 360            finger 0 down at screen pixel (x, y), origin bottom-left
//   1.1  move 0 700 360            finger 0 moves there
//   1.2  up 0                      finger 0 lifts
//   2.0  drag 640 360 740 360 0.5  a finger dragged from one point to another over 0.5 s
//   3.0  key Space                 a key pressed and released (keydown / keyup for either half)
//   3.5  wheel 1                   mouse wheel notches
//   4.0  type Ann\sLee\n            text typed into the field being edited: \s a space,
//                                  \b Backspace, \n Enter, \\ a backslash
class ScriptPlayer {
public:
    struct Step {
        double time = 0.0;
        std::string command;
        std::vector<std::string> words;
        std::vector<double> numbers;  // the leading words that are numbers, checked for range
        int line = 0;
    };

    static ScriptPlayer parse(const std::string& text, const std::string& file_name);
    static ScriptPlayer load(const std::filesystem::path& file);

    // Feeds every step due by the world's real clock, counted from `clock_start` (real
    // seconds); call once before each frame.
    void play_due(World& world, double clock_start = 0.0);
    bool finished() const { return next_ >= steps_.size() && drags_.empty(); }
    const std::vector<Step>& steps() const { return steps_; }

private:
    struct Drag {
        Vec2 from;
        Vec2 to;
        double start;
        double duration;
        bool down = false;
        bool lifted = false;
    };

    void run(World& world, const Step& step);
    void advance_drags(double now, World& world);

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    std::vector<Drag> drags_;
    std::string file_name_;
};

}  // namespace bc
