#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/Getting_Input.h"
#include "content/battle_pictures.h"
#include "core/game_data.h"
#include "platform/ui/dropdown.h"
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

}  // namespace
}  // namespace bc
