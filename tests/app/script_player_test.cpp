/*
 * Feeds short scripts to the player and checks both halves of its work: parsing, where a bad line
 * must raise an error naming the file and line, and playing, where due steps must reach the world
 * as presses, touches, keys and typed text. The playing tests build a small world, then for each
 * frame call play_due and after it step the world, until the script has finished or a frame limit
 * stops the loop.
 */
#include "app/script_player.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace bc {
namespace {

// Gives the message of the error that parsing raises, or an empty string when the text is
// accepted, so a bad line let through fails the comparison instead of ending the test.
std::string error_of(const std::string& text) {
    try {
        ScriptPlayer::parse(text, "play.txt");
    } catch (const ScriptError& e) {
        return e.what();
    }
    return "";
}

TEST(ScriptPlayer, BadLinesAreReportedWithTheFileAndLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"soon press start", "play.txt:1: a line must start with a time in seconds, not 'soon'"},
        {"# fine\n1.0 fly away", "play.txt:2: unknown command 'fly'"},
        {"1.0 down 0 10", "play.txt:1: down takes 3 values"},
        {"1.0 move 0 ten 10", "play.txt:1: 'ten' is not a number"},
        {"2.0 key Space\n1.0 key Z", "play.txt:2: times must not go backwards"},
        {"1.0 drag 0 0 10 10 0", "play.txt:1: a drag needs a duration above 0"},
        {"-1 key Z", "play.txt:1: a line must start with a time"},
        {"1.0", "play.txt:1: a command must follow the time"},
        {"nan key Z", "play.txt:1: a line must start with a time"},
        // Values a finger, a point, a drag or the wheel cannot have.
        {"0 down 1e300 640 360", "play.txt:1: down: finger must be a whole number from 0 to 8, not '1e300'"},
        {"0 down 1.5 640 360", "play.txt:1: down: finger must be a whole number from 0 to 8, not '1.5'"},
        {"0 up 2147483648", "play.txt:1: up: finger must be a whole number from 0 to 8, not '2147483648'"},
        {"0 up 9", "play.txt:1: up: finger must be a whole number from 0 to 8, not '9'"},
        {"0 move 0 1e300 360", "play.txt:1: move: x must be from -100000 to 100000, not '1e300'"},
        {"0 down 0 640 -1e39", "play.txt:1: down: y must be from -100000 to 100000, not '-1e39'"},
        {"0 drag 0 0 10 10 1e300", "play.txt:1: drag: seconds must be from 0 to 3600, not '1e300'"},
        {"0 wheel 1e300", "play.txt:1: wheel: notches must be from -1000 to 1000, not '1e300'"},
        {"0 wheel inf", "play.txt:1: 'inf' is not a number"},
        {"1e300 key Z", "play.txt:1: a time must be at most 86400 seconds, not '1e300'"},
        {"1.0 type Ann Lee", "play.txt:1: type takes 1 values"},
        {"1.0 type Ann\\t", "play.txt:1: type: a backslash goes before s, b, n or another backslash"},
        {"1.0 type Ann\\", "play.txt:1: type: a backslash goes before s, b, n or another backslash"},
    };
    for (const auto& c : cases) {
        // rfind from position 0 matches only at the start, so an expected message in the table may
        // stop short of the full text.
        EXPECT_EQ(error_of(c.text).rfind(c.message, 0), 0u) << c.text << " -> " << error_of(c.text);
    }
    // A very long word is cut short in the message.
    EXPECT_EQ(error_of("1.0 " + std::string(5000, 'w')), "play.txt:1: unknown command '" + std::string(60, 'w') + "...'");
    // The blank line and the comment line give no step, and neither the indent nor the trailing
    // comment spoils the third line, so one step remains.
    EXPECT_EQ(ScriptPlayer::parse("\n# nothing\n  0.5 press start # tap it\n", "play.txt").steps().size(), 1u);
}

TEST(ScriptPlayer, FilesThatCannotBeReadSayWhy) {
    test::TempDir dir;
    const std::filesystem::path missing = dir.path() / "missing.txt";
    const struct {
        std::filesystem::path file;
        std::string message;
    } cases[] = {
        {dir.path(), dir.path().string() + ": is a directory"},
        {missing, missing.string() + ": cannot be read"},
    };
    for (const auto& c : cases) {
        try {
            ScriptPlayer::load(c.file);
            // A load that returns without throwing would otherwise pass unnoticed.
            ADD_FAILURE() << c.file << " was read";
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

class Clicks : public Behaviour {
    BC_BEHAVIOUR(Clicks, Behaviour)
public:
    int count = 0;
    void clicked() { ++count; }
};
// Makes clicked reachable by its name, which is all that bind is given besides the object.
BC_MESSAGES(Clicks, BC_HANDLER(Clicks, clicked))

TEST(ScriptPlayer, StepsRunAtTheirTimesThroughTheInputPath) {
    test::TestWorld t;
    Clicks* clicks = nullptr;
    t.build([&](World& w) {
        Object& button = w.create("start");
        button.add<Button>().bind(button, "clicked");
        clicks = &button.add<Clicks>();
    });
    ScriptPlayer script = ScriptPlayer::parse("0.5 press start\n1.0 drag 100 100 200 100 0.5\n2.0 key Space\n", "play.txt");
    std::vector<float> finger_x;
    bool space = false;
    // The frame limit ends the loop should the script never finish; the check after it then
    // reports that.
    for (int frame = 0; frame < 180 && !script.finished(); ++frame) {
        script.play_due(t.world());
        t.step();
        for (const Touch& touch : t.input().touches()) finger_x.push_back(touch.position.x);
        // The result is kept once true, whatever later frames report.
        space = space || t.input().key_pressed("Space");
        if (t.world().time().real_now < 0.5) {
            EXPECT_EQ(clicks->count, 0);
        }
    }
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(clicks->count, 1);
    ASSERT_FALSE(finger_x.empty());
    // The button press comes before the drag, so a first x of 100 also shows that pressing put no
    // finger of its own among the touches.
    EXPECT_FLOAT_EQ(finger_x.front(), 100.0f);
    EXPECT_FLOAT_EQ(finger_x.back(), 200.0f);
    EXPECT_TRUE(space);
}

// Typed text reaches a text field through the input path, its escapes as the keys they stand for.
TEST(ScriptPlayer, TypeStepsTypeIntoTheFieldBeingEdited) {
    test::TestWorld t;
    t.build([](World& w) { w.create("name").add<InputField>().rect = {0, 0, 300, 60}; });
    InputField& field = *t.named("name").get<InputField>();
    field.begin_edit();
    // The first step types 'Zoe', a space, 'Lz', a backspace that removes the z, one backslash and
    // 'ee'; the second types Enter, which ends the editing.
    ScriptPlayer script = ScriptPlayer::parse("0.1 type Zoe\\sLz\\b\\\\ee\n0.2 type \\n\n", "play.txt");
    for (int frame = 0; frame < 30 && !script.finished(); ++frame) {
        script.play_due(t.world());
        t.step();
    }
    EXPECT_EQ(field.text(), "Zoe L\\ee");
    EXPECT_FALSE(field.is_editing());
}

}  // namespace
}  // namespace bc
