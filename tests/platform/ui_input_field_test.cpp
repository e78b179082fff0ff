#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui.h"
#include "support/test_world.h"

namespace bc {
namespace {

using test::TestWorld;

// Records the texts a field sends it.
class NameTaker : public Behaviour {
    BC_BEHAVIOUR(NameTaker, Behaviour)

public:
    std::vector<std::string> names;
    int clicks = 0;

    void take_name(std::string name) { names.push_back(std::move(name)); }
    void clicked() { ++clicks; }
};
BC_MESSAGES(NameTaker, BC_HANDLER(NameTaker, take_name), BC_HANDLER(NameTaker, clicked))

// A field and a button beside it, both sending to one taker.
class FieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.build([](World& w) {
            NameTaker& taker = w.create("taker").add<NameTaker>();
            InputField& field = w.create("field").add<InputField>();
            field.rect = {100, 100, 300, 60};
            field.placeholder = "Your name";
            field.bind(taker.object(), "take_name");
            field.on_end_edit = [&taker](const std::string& text) { taker.names.push_back("callback:" + text); };
            Button& button = w.create("button").add<Button>();
            button.rect = {600, 100, 200, 60};
            button.bind(taker.object(), "clicked");
        });
    }

    InputField& field() { return *t.named("field").get<InputField>(); }
    NameTaker& taker() { return *t.named("taker").get<NameTaker>(); }
    void tap(Vec2 design) { t.tap(t.ui().to_screen(design)); }
    void tap_field() { tap({250, 130}); }
    void type(std::string_view text) {
        t.input().type_text(text);
        t.step();
    }

    TestWorld t;
};

TEST_F(FieldTest, ATapStartsEditingAndTypedTextShowsWithABlinkingCaret) {
    type("ignored");  // not editing yet
    EXPECT_EQ(field().text(), "");
    EXPECT_FALSE(t.input().text_input_on());
    tap_field();
    ASSERT_TRUE(field().is_editing());
    EXPECT_TRUE(t.input().text_input_on());
    type("Zo");
    type("ë 1");
    EXPECT_EQ(field().text(), "Zoë 1");
    EXPECT_TRUE(taker().names.empty());

    // The caret blinks in real time, so a frozen game still shows it blink.
    t.set_time_scale(0.0f);
    t.step(15);  // midway through a blink, away from its edges
    std::vector<bool> caret;
    for (int i = 0; i < 4; ++i) {
        caret.push_back(field().caret_shown());
        t.step(30);
    }
    EXPECT_TRUE(caret[0] != caret[1] && caret[1] != caret[2] && caret[2] != caret[3]);
}

// Backspace takes a whole character away, however many bytes it has; control characters and
// stray bytes never get in; the limit counts characters.
TEST_F(FieldTest, BackspaceControlCharactersAndTheLimitWorkOnCharacters) {
    const struct {
        const char* typed;
        const char* text;
    } cases[] = {
        {"abé\b", "ab"},
        {"a€\b", "a"},
        {"x😀\b\b", ""},
        {"\b\bq", "q"},  // Backspace on an empty field does nothing
        {"a\tb\x7f" "c\x1b", "abc"},
        {"o\xC3", "o"},               // a character cut short
        {"\xFF" "k\x80", "k"},          // bytes no character starts with
        {"\xED\xA0\x80" "s", "s"},      // a UTF-16 surrogate written as UTF-8
        {"\xC2\x85" "d", "d"},          // a C1 control
        {"0123456789abcdefXYZ", "0123456789abcdef"},
        {"ééééééééééééééééé", "éééééééééééééééé"},
        {"0123456789abcdef\bé", "0123456789abcdeé"},
    };
    tap_field();
    for (const auto& c : cases) {
        field().set_text("");
        type(c.typed);
        EXPECT_EQ(field().text(), c.text) << c.typed;
    }
    field().set_text("a\nb\xC3long name over sixteen");
    EXPECT_EQ(field().text(), "ablong name over");
}

// Enter sends the text to the bound object and then to the callback; what was typed after it
// in the same frame is not taken, and the keyboard is the field's to the end of that frame.
TEST_F(FieldTest, EnterEndsEditingAndSendsTheText) {
    tap_field();
    t.input().type_text("Ann\nxyz");
    t.input().key_down("Return");
    t.step();
    EXPECT_FALSE(field().is_editing());
    EXPECT_EQ(field().text(), "Ann");
    EXPECT_EQ(taker().names, (std::vector<std::string>{"Ann", "callback:Ann"}));
    EXPECT_FALSE(t.input().text_input_on());
    EXPECT_TRUE(t.input().keyboard_taken());
    t.step();
    EXPECT_FALSE(t.input().keyboard_taken());
    type("more\n");
    EXPECT_EQ(taker().names.size(), 2u);

    // A second tap edits the text from where it was.
    tap_field();
    type("\bna\n");
    EXPECT_EQ(taker().names.back(), "callback:Anna");
}

// A touch anywhere else ends the editing with the text sent, and still reaches the button it
// landed on; a touch on the field itself keeps editing.
TEST_F(FieldTest, ATouchElsewhereEndsEditingAndGoesOnToWhatItTouched) {
    tap_field();
    type("Bo");
    tap({150, 120});
    EXPECT_TRUE(field().is_editing());
    tap({700, 130});
    EXPECT_FALSE(field().is_editing());
    EXPECT_EQ(taker().names, (std::vector<std::string>{"Bo", "callback:Bo"}));
    EXPECT_EQ(taker().clicks, 1);

    tap_field();
    type("b");
    tap({1000, 600});  // nothing there
    EXPECT_EQ(taker().names.back(), "callback:Bob");
    EXPECT_FALSE(t.input().text_input_on());
}

// Escape puts the text back as it was; a field hidden while editing stops and sends nothing,
// keeping what was typed for its owner; a field that is not interactable cannot be edited.
TEST_F(FieldTest, EscapeRevertsAndHidingStopsEditingWithoutSending) {
    field().set_text("Kim");
    tap_field();
    type("berly");
    t.input().key_down("Escape");
    t.step();
    EXPECT_FALSE(field().is_editing());
    EXPECT_EQ(field().text(), "Kim");
    EXPECT_FALSE(t.input().text_input_on());

    tap_field();
    type("\by");
    field().object().set_active(false);
    EXPECT_FALSE(field().is_editing());
    EXPECT_FALSE(t.input().text_input_on());
    EXPECT_EQ(field().text(), "Kiy");
    EXPECT_TRUE(taker().names.empty());

    field().object().set_active(true);
    field().interactable = false;
    tap_field();
    EXPECT_FALSE(field().is_editing());
}

}  // namespace
}  // namespace bc
