/*
 * Checks how language files are chosen, read and shown, from small files written on the spot up to
 * the shipped ones and the real menu. The stored number language_selected picks a file by its
 * position in the manager's list; the manager loads it into a table, and a label looks its first
 * text up there when it is switched on. The Languages cases therefore write files, call open(),
 * change the number, reload through the manager and read the label back. The last cases check the
 * shipped files' keys and press the menu's own language buttons.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/level_data.h"
#include "content/main_menu_scene.h"
#include "content/store_links_config.h"
#include "core/preloadingscene.h"
#include "menus/GameManager1.h"
#include "menus/Langauge_Changer_UI_Text.h"
#include "menus/Language_Changer_Manager.h"
#include "platform/input/device.h"
#include "platform/services/right_to_left.h"
#include "platform/ui/text.h"
#include "support/test_world.h"

namespace bc {
namespace {

using test::TestWorld;

// The entries go in as they are, unescaped, so a case can pass in elements that break the rules.
std::string language_file(int id, const char* name, const std::string& entries) {
    return "<Language ID=\"" + std::to_string(id) + "\" LANG=\"" + name + "\">" + entries + "</Language>";
}

// A manager over language files written for the test, and a label it translates.
class Languages : public ::testing::Test {
protected:
    // Each call also appends to files, so the order of the calls decides a file's position and
    // with it its language number. The stream is a temporary that closes at the end of its
    // statement, so the text is on disk before the manager reads it.
    void write(const std::string& name, const std::string& text) {
        const std::filesystem::path file = t.data_dir() / name;
        std::ofstream(file) << text;
        files.push_back(file);
    }
    void write_six() {
        for (int i = 0; i < 6; ++i) {
            // Language 5 gets the two letters lam and alef. The label is expected to show them as
            // the single joined form U+FEFB, which proves that right-to-left shaping takes place
            // on the way to the label.
            const std::string word = i == 5 ? "\u0644\u0627" : "play-" + std::to_string(i);
            write("lang" + std::to_string(i) + ".xml",
                  language_file(i, "L", "<text key=\"Play\">" + word + "</text><x key=\"Back\">back-" +
                                            std::to_string(i) + "</x>"));
        }
    }
    // Call it after writing the files and setting the stored number: the manager takes its list
    // here. The label is built switched off, with its text set before the translator is added.
    void open() {
        t.build([this](World& w) {
            w.create("manager").add<Language_Changer_Manager>().languageFiles = files;
            Object& label = w.create("label");
            label.set_active(false);
            label.add<Text>("Play", 30);
            label.add<Langauge_Changer_UI_Text>();
        });
    }
    Language_Changer_Manager& manager() { return *t.named("manager").get<Language_Changer_Manager>(); }
    // Switching the label off and on makes it fetch its text anew; a change of language is not
    // expected to refresh a label by itself.
    std::string shown_label() {
        Object& label = t.named("label");
        label.set_active(false);
        label.set_active(true);
        return label.get<Text>()->text;
    }

    TestWorld t;
    std::vector<std::filesystem::path> files;
};

TEST_F(Languages, TheStoredLanguageNumberChoosesTheFileAtThatPosition) {
    write_six();
    const struct {
        int selected;
        std::string label;
    } cases[] = {{1, "play-1"}, {0, "play-0"}, {4, "play-4"}, {5, "\uFEFB"}};
    open();
    for (const auto& c : cases) {
        t.store().set_int("language_selected", c.selected);
        manager().language_has_been_changed();
        // The dictionary holds just the language loaded last. An entry left over from the previous
        // case would make the maps differ.
        EXPECT_EQ(manager().lang_dictionary, (std::map<int, std::string>{{c.selected, "L"}})) << c.selected;
        EXPECT_EQ(shown_label(), c.label) << c.selected;
    }
}

TEST_F(Languages, APlayerWhoWasNeverAskedGetsTheFirstRunChoice) {
    write_six();
    open();
    // Nothing was stored, and the manager settles on language 1.
    EXPECT_EQ(manager().Current_Language_Number, 1);
    EXPECT_EQ(shown_label(), "play-1");
}

TEST_F(Languages, AKeyTheFileLacksKeepsTheLabelsTextOrSaysUndefinedInADevelopmentBuild) {
    write_six();
    t.store().set_int("language_selected", 2);
    open();
    // "Quit" is in none of the written files. Players get the key back as the text, while a
    // development build makes the gap visible; switching the flag needs no reload.
    EXPECT_EQ(manager().GetText("Quit"), "Quit");
    t.world().system<Device>().development_build = true;
    EXPECT_EQ(manager().GetText("Quit"), "Undefined");
    EXPECT_EQ(manager().GetText("Back"), "back-2");
}

TEST_F(Languages, ALabelIsTranslatedFromItsFirstTextAfterTheLanguageChanged) {
    write_six();
    t.store().set_int("language_selected", 1);
    open();
    EXPECT_EQ(shown_label(), "play-1");
    // Stores the number and reloads the table in one call. The label already shows "play-1", which
    // is no key in the file, so reaching "play-3" proves that it still looks up "Play".
    manager().select_language(3);
    EXPECT_EQ(t.store().get_int("language_selected"), 3);
    EXPECT_EQ(shown_label(), "play-3");
    // Until the table is reloaded the new number finds no table, and labels keep their texts.
    t.store().set_int("language_selected", 0);
    EXPECT_EQ(shown_label(), "Play");
}

TEST_F(Languages, AFileThatCannotBeUsedIsNamedInTheLogAndTheLabelsKeepTheirTexts) {
    // Each text takes position 1 in the list, so a valid ID there is 1. In the case with ID 1x,
    // the digit written by language_file sits at offset 14, right after the opening quote, and
    // replace swaps that one character for "1x".
    const struct {
        const char* what;
        std::string text;
        const char* logged;
    } cases[] = {
        {"not well-formed", "<Language ID=\"1\" LANG=\"x\"><text key=\"Play\">a</Language>", "is not well-formed XML"},
        {"no ID", "<Language LANG=\"x\"><text key=\"Play\">a</text></Language>", "lacks \"ID\""},
        {"no LANG", "<Language ID=\"1\"><text key=\"Play\">a</text></Language>", "lacks \"LANG\""},
        {"wrong ID", language_file(2, "x", "<text key=\"Play\">a</text>"), "has \"ID\" 2 at position 1"},
        {"ID not a number", language_file(1, "x", "").replace(14, 1, "1x"), "has \"ID\" 1x at position 1"},
        {"other root", "<Lang ID=\"1\" LANG=\"x\"/>", "has <Lang> where <Language> is expected"},
        {"entry without key", language_file(1, "x", "<text>a</text>"), "has an entry <text> without \"key\""},
        {"key twice", language_file(1, "x", "<a key=\"Play\">a</a><b key=\"Play\">b</b>"), "has the key \"Play\" twice"},
    };
    t.store().set_int("language_selected", 1);
    t.world().system<Device>().development_build = true;
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // write() appends, so without this the second case would leave its broken file at position
        // 3, and language 1 would read the wrong entry.
        files.clear();
        write("first.xml", language_file(0, "x", ""));
        write("broken.xml", c.text);
        manager().languageFiles = files;
        manager().language_has_been_changed();
        EXPECT_TRUE(t.logged("language file broken.xml " + std::string(c.logged))) << t.log().lines().back();
        EXPECT_TRUE(manager().lang_dictionary.empty());
        // Even in a development build the label keeps "Play" and does not turn to "Undefined",
        // because no table was loaded at all.
        EXPECT_EQ(shown_label(), "Play");
    }
    manager().languageFiles = {t.data_dir() / "missing.xml"};
    t.store().set_int("language_selected", 0);
    manager().language_has_been_changed();
    EXPECT_TRUE(t.logged("language file missing.xml"));
    // The list holds a single file by now, so 7 lies beyond its end.
    t.store().set_int("language_selected", 7);
    manager().language_has_been_changed();
    EXPECT_TRUE(t.logged("no language file for language 7"));
}

TEST_F(Languages, OneManagerIsKeptForTheWholeRun) {
    write_six();
    t.store().set_int("language_selected", 4);
    open();
    Language_Changer_Manager* kept = &manager();
    EXPECT_EQ(Language_Changer_Manager::instance, kept);
    // Builds a second manager object. After one step just the first may remain, and the instance
    // pointer must still lead to it.
    open();
    t.step();
    EXPECT_EQ(Language_Changer_Manager::instance, kept);
    EXPECT_EQ(t.world().find_all<Language_Changer_Manager>().size(), 1u);
    EXPECT_EQ(shown_label(), "play-4");
}

// The shipped files: each at its position, each translating every English key.
TEST(ShippedLanguages, EveryFileLoadsAtItsPositionWithEveryKey) {
    const std::filesystem::path dir = default_store_links_file().parent_path() / "languages";
    const char* const files[] = {"french.xml", "english.xml", "spanish.xml", "german.xml", "turkish.xml", "arabic.xml"};
    // The second argument is the position the file is expected to hold, which its ID must match.
    const LanguageFile english = Language_Changer_Manager::read_file(dir / files[1], 1);
    ASSERT_EQ(english.problem, "");
    EXPECT_EQ(english.name, "English");
    for (int i = 0; i < 6; ++i) {
        const LanguageFile file = Language_Changer_Manager::read_file(dir / files[i], i);
        ASSERT_EQ(file.problem, "") << files[i];
        // Equal counts together with every English key being present mean that the two key sets
        // are the same, so a file with an extra key fails too.
        EXPECT_EQ(file.texts.size(), english.texts.size()) << files[i];
        for (const auto& [key, text] : english.texts) EXPECT_TRUE(file.texts.count(key)) << files[i] << ": " << key;
    }
}

// Runs the real main menu scene, with an empty scene registered as "1".
class MenuLanguages : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager1::make_weapon_selection = false;
        preloadingscene::ignore_country = false;
        t.world().scenes().add("1", 1, [](World&) {});
        LevelData levels;
        // Ninety default levels, the most that a level file may hold.
        levels.levels.resize(90);
        register_main_menu_scene(t.world(), levels);
    }
    // Expects the button's Text on its first child.
    std::string caption(const char* button) { return t.named(button).transform().child(0)->get<Text>()->text; }
    TestWorld t;
};

TEST_F(MenuLanguages, TheLanguageButtonsTranslateTheMenu) {
    t.world().load_scene_now("main_menu");
    t.step();
    // With no language stored, the menu opens on the language choice, and the captions behind it
    // are in English.
    ASSERT_TRUE(t.named("languages_panel").active_in_hierarchy());
    EXPECT_EQ(caption("play_btn"), "Play");
    EXPECT_EQ(caption("language_5_btn"), shape_right_to_left("العربية"));

    ASSERT_TRUE(t.press("language_5_btn"));
    EXPECT_EQ(t.store().get_int("language_selected"), 5);
    EXPECT_TRUE(t.named("main_menu_panel").active_in_hierarchy());
    EXPECT_EQ(caption("play_btn"), shape_right_to_left("العب"));
    EXPECT_EQ(caption("rate_btn"), shape_right_to_left("قيّمنا"));

    // The choice holds on the next visit, and German replaces Arabic from the first texts.
    t.world().load_scene_now("main_menu");
    t.step();
    EXPECT_EQ(caption("play_btn"), shape_right_to_left("العب"));
    // A language is stored by now, so the panel is opened with its button. The captions are Arabic
    // at this point, and German can only be found by looking up their first English texts.
    ASSERT_TRUE(t.press("languages_btn"));
    ASSERT_TRUE(t.press("language_3_btn"));
    EXPECT_EQ(caption("play_btn"), "Spielen");
    EXPECT_EQ(caption("settings_btn"), "Einstellungen");
}

}  // namespace
}  // namespace bc
