#include "app/script_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "support/test_world.h"

namespace bc {
namespace {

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
    };
    for (const auto& c : cases) {
        EXPECT_EQ(error_of(c.text).rfind(c.message, 0), 0u) << c.text << " -> " << error_of(c.text);
    }
    EXPECT_EQ(ScriptPlayer::parse("\n# nothing\n  0.5 press start # tap it\n", "play.txt").steps().size(), 1u);
}

class Clicks : public Behaviour {
    BC_BEHAVIOUR(Clicks, Behaviour)
public:
    int count = 0;
    void clicked() { ++count; }
};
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
    for (int frame = 0; frame < 180 && !script.finished(); ++frame) {
        script.play_due(t.world());
        t.step();
        for (const Touch& touch : t.input().touches()) finger_x.push_back(touch.position.x);
        space = space || t.input().key_pressed("Space");
        if (t.world().time().real_now < 0.5) {
            EXPECT_EQ(clicks->count, 0);
        }
    }
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(clicks->count, 1);
    ASSERT_FALSE(finger_x.empty());
    EXPECT_FLOAT_EQ(finger_x.front(), 100.0f);
    EXPECT_FLOAT_EQ(finger_x.back(), 200.0f);
    EXPECT_TRUE(space);
}

}  // namespace
}  // namespace bc
