#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/Getting_Input.h"
#include "content/battle_pictures.h"
#include "core/game_data.h"
#include "menu_fixture.h"
#include "menus/menu_keys.h"
#include "platform/input/device.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "support/test_world.h"

namespace bc {
namespace {

using test::TestWorld;

std::shared_ptr<Picture> flag(const std::string& name) { return std::make_shared<Picture>(1, 1, Picture::Pixels(4), name); }

TEST(ProfileInput, FlagNamesAreCutAtTheirFirstDot) {
    const struct {
        const char* name;
        const char* continent;
    } cases[] = {{"flag.Asia", "Asia"}, {"Europe", "Europe"}, {"a.North.America", "North.America"}, {".Oceania", "Oceania"}, {"x.", ""}};
    for (const auto& c : cases) EXPECT_EQ(Getting_Input::continent_of(c.name), c.continent) << c.name;
}

// The list shows one option per flag in order, with the flag beside it; a choice stores the
// continent and rank 1, the name field stores the name, and a choice with no flag is ignored.
TEST(ProfileInput, TheChoiceListAndTheNameFieldStoreTheProfile) {
    TestWorld t;
    const std::vector<std::shared_ptr<Picture>> flags = {flag("flag.Africa"), flag("Europe"), flag("f.South America")};
    t.build([&](World& w) {
        w.create("game_data").add<game_data>();
        Object& o = w.create("profile");
        Dropdown& list = o.add<Dropdown>();
        list.set_options({"stale"});
        Getting_Input& input = o.add<Getting_Input>();
        input.dropdown = list.ref<Dropdown>();
        input.flags = flags;
    });
    const Dropdown& list = *t.named("profile").get<Dropdown>();
    EXPECT_EQ(list.options(), (std::vector<std::string>{"Africa", "Europe", "South America"}));
    EXPECT_EQ(list.option_images, flags);

    Getting_Input& input = *t.named("profile").get<Getting_Input>();
    input.Dropdown_indexChanged(2);
    EXPECT_EQ(t.store().get_string("continent"), "South America");
    EXPECT_EQ(t.store().get_int("current_rank"), 1);
    const game_data& data = game_data::Instance(t.world());
    EXPECT_EQ(data.mplayer_continent, "South America");
    EXPECT_EQ(data.mplayer_rank, "1");
    for (const int outside : {3, -1}) input.Dropdown_indexChanged(outside);
    EXPECT_EQ(t.store().get_string("continent"), "South America");

    input.GetInput("Zoë");
    EXPECT_EQ(t.store().get_string("name"), "Zoë");
    EXPECT_EQ(data.mPlayer_name, "Zoë");
}

TEST(ProfileInput, TheStoredProfileIsTheOneShownAtTheNextStart) {
    TestWorld t;
    t.store().set_string("name", "Ann");
    t.store().set_string("continent", "Europe");
    t.build([&](World& w) {
        w.create("game_data").add<game_data>();
        Object& o = w.create("profile");
        Getting_Input& input = o.add<Getting_Input>();
        input.dropdown = o.add<Dropdown>().ref<Dropdown>();
        input.flags = {flag("flag.Africa"), flag("flag.Europe")};
    });
    EXPECT_EQ(t.named("profile").get<Dropdown>()->value(), 1);
    const game_data& data = game_data::Instance(t.world());
    EXPECT_EQ(data.mPlayer_name, "Ann");
    EXPECT_EQ(data.mplayer_continent, "Europe");
}

TEST(BattlePictures, AvatarsAndFlagsAreDistinctAndFlagsNameTheirContinents) {
    for (const auto& pictures : {make_avatar_pictures(), make_continent_flags()}) {
        ASSERT_GE(pictures.size(), 6u);
        std::set<Picture::Pixels> looks;
        std::set<std::string> names;
        for (const auto& p : pictures) {
            looks.insert(p->rgba());
            names.insert(p->name());
        }
        EXPECT_EQ(looks.size(), pictures.size());
        EXPECT_EQ(names.size(), pictures.size());
    }
    std::set<std::string> continents;
    for (const auto& f : make_continent_flags()) continents.insert(Getting_Input::continent_of(f->name()));
    EXPECT_EQ(continents, (std::set<std::string>{"Africa", "Asia", "Europe", "North America", "Oceania", "South America"}));
}

// The menu scene with the battle's matchmaking panel, as a returning player opens it, with the
// name typed into the panel's name field by taps and typed text.
class NameField : public ::testing::Test {
protected:
    void SetUp() override {
        menu_test::reset_menu_statics(t);
        t.store().set_int("language_selected", 1);
    }

    void open_battle_panel() {
        menu_test::open_menu_scene(t);
        ASSERT_TRUE(t.press("battle_btn"));
        t.step(3);
        ASSERT_TRUE(shown("battle_match_panel"));
    }

    bool shown(const char* name) {
        const Object* o = t.world().find(name);
        return o && o->active_in_hierarchy();
    }
    InputField& field() { return *t.named("battle_name_field").get<InputField>(); }
    void tap(const char* name) {
        const Rect r = t.named(name).get<Widget>()->world_rect();
        t.tap(t.ui().to_screen(r.position() + r.size() * 0.5f));
    }
    void type(std::string_view text) {
        t.input().type_text(text);
        t.step();
    }
    std::string stored_name() { return t.store().get_string("name"); }
    const std::string& shared_name() { return game_data::Instance(t.world()).mPlayer_name; }

    TestWorld t;
};

// The field shows the stored name; Enter stores the name typed (without outer spaces) for the
// battle and shows it under the player's picture; an emptied field, or one of spaces only,
// keeps the name before.
TEST_F(NameField, EnterStoresTheNameAndAnEmptyNameKeepsTheOneBefore) {
    t.store().set_string("name", "Ann");
    open_battle_panel();
    EXPECT_EQ(field().text(), "Ann");
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"\b\b\bBob\n", "Bob"},
        {"\b\b\b\n", "Bob"},
        {"\b\b\b   \n", "Bob"},
        {"\b\b\b  Ève Ng \n", "Ève Ng"},
        {"\b\b\b\b\b\bMaximilianWolfgangAmadeus\n", "MaximilianWolfga"},
    };
    for (const auto& c : cases) {
        tap("battle_name_field");
        ASSERT_TRUE(field().is_editing()) << c.typed;
        type(c.typed);
        EXPECT_FALSE(field().is_editing()) << c.typed;
        EXPECT_EQ(stored_name(), c.kept) << c.typed;
        EXPECT_EQ(shared_name(), c.kept) << c.typed;
        EXPECT_EQ(field().text(), c.kept) << c.typed;
        EXPECT_EQ(t.named("battle_me_name").get<Text>()->text, c.kept) << c.typed;
    }
}

// A stored name the field cannot show whole (too long, with a control character) is shown
// cut, and stays stored as it is while the player does not change it.
TEST_F(NameField, AStoredNameTheFieldCutsIsNotRewrittenUnlessChanged) {
    const std::string stored = "Jo\tanna-Maria-Theresa-Anastasia";
    t.store().set_string("name", stored);
    open_battle_panel();
    EXPECT_EQ(field().text(), "Joanna-Maria-The");
    ASSERT_TRUE(t.press("battle_cancel_btn"));
    t.named("battle_match_panel").set_active(false);
    t.step();
    EXPECT_EQ(stored_name(), stored);
}

// While the name is typed, the search goes on and the keys steer nothing but the field: Tab
// and Return do not reach the menu, Escape only leaves the editing. A tap on the continent list ends the editing with the
// name stored and opens the list. A name typed but not confirmed when the search ends and the
// mission scene loads is kept.
TEST_F(NameField, TheFieldWorksWhileTheMenuIsUsed) {
    open_battle_panel();
    EXPECT_EQ(field().text(), "");
    EXPECT_EQ(field().placeholder, "Your name");
    EXPECT_EQ(t.named("battle_me_name").get<Text>()->text, "You");
    tap("battle_name_field");
    const menu_keys& keys = *t.named("main_menu").get<menu_keys>();
    for (const char* k : {"Tab", "Return"}) t.press_key(k);
    EXPECT_EQ(keys.focused(), nullptr);
    EXPECT_TRUE(field().is_editing());
    // Escape leaves the editing only, not the panel.
    type("x");
    t.press_key("Escape");
    EXPECT_FALSE(field().is_editing());
    EXPECT_EQ(field().text(), "");
    EXPECT_TRUE(shown("battle_match_panel"));

    tap("battle_name_field");
    type("Lin");
    EXPECT_EQ(field().text(), "Lin");
    EXPECT_TRUE(field().is_editing());

    tap("battle_continent");
    EXPECT_FALSE(field().is_editing());
    EXPECT_EQ(stored_name(), "Lin");
    EXPECT_TRUE(t.named("battle_continent").get<Dropdown>()->is_open());
    tap("battle_continent");
    EXPECT_EQ(t.named("battle_clock").get<Text>()->text.substr(0, 4), "00:0");

    tap("battle_name_field");
    type("da");
    ASSERT_TRUE(t.step_until([&] { return t.world().scene_name() == "1"; }, 60 * 12));
    EXPECT_EQ(stored_name(), "Linda");
    EXPECT_EQ(shared_name(), "Linda");
    EXPECT_FALSE(t.input().text_input_on());
}

}  // namespace
}  // namespace bc
