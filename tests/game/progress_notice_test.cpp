/*
 * Runs the game's real scenes over a settings store in a temporary folder and checks when the
 * progress notice appears, what it says and when it goes. The fixture opens the store, hands it to
 * the world as a service, registers the game content, and then loads scenes and steps frames for
 * the tests. One test opens a file that holds no valid store, and that notice stays through scene
 * loads until OK is pressed. The other makes writes fail during play, and that notice has no OK
 * button and goes after the next write that succeeds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "content/game_content.h"
#include "content/level_data.h"
#include "platform/engine/world.h"
#include "platform/services/ad_mediation.h"
#include "platform/services/settings_store.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "support/temp_dir.h"

// The notice that tells the player when progress is not safe, in the game's real scenes.
namespace bc {
namespace {

namespace fs = std::filesystem;

SettingsStore open_store(const fs::path& dir, bool damaged) {
    const fs::path file = SettingsStore::file_in(dir);
    // The stream is a temporary that is destroyed at the end of this statement, so the bytes are
    // flushed and the file is closed before the store opens it.
    if (damaged) std::ofstream(file, std::ios::binary) << std::string(4096, 'x');
    return SettingsStore(file);
}

class NoticeScenes {
public:
    explicit NoticeScenes(bool damaged) : store(open_store(dir.path(), damaged)), ads(store) {
        world.set_service(&store);
        world.set_service(&ads);
        register_game_content(world, load_level_data(default_level_file()));
    }

    void load(std::string_view scene) {
        world.load_scene_now(scene);
        step(2);
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.step(1.0f / 60.0f);
    }
    Object* find(std::string_view name) {
        for (const auto& object : world.objects()) {
            if (object->name() == name) return object.get();
        }
        return nullptr;
    }
    bool shown(std::string_view name) {
        const Object* object = find(name);
        return object && object->active_in_hierarchy();
    }
    // Dereferences the result of find, which is null when no object has the name, so a test
    // asserts that the notice is shown before it calls this.
    const std::string& text() { return find("progress_notice_text")->get<Text>()->text; }
    bool press_ok() { return world.system<Ui>().press(*find("progress_notice_ok")); }
    // Whether the last widget drawn, the one over all others, is part of the notice.
    bool drawn_on_top() {
        // The last entry is the widget drawn last. It may be a child of the notice, such as a
        // label, so the loop climbs through the parents to look for the name.
        const auto placed = world.system<Ui>().layout();
        if (placed.empty()) return false;
        for (const Object* up = &placed.back().widget->object(); up; up = up->transform().parent()) {
            if (up->name() == "progress_notice") return true;
        }
        return false;
    }

    // The order of these members matters: the folder must exist before the store opens a file in
    // it, and the world is destroyed first, while the services it points to still live.
    test::TempDir dir;
    SettingsStore store;
    AdMediation ads;
    World world{7};
};

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

TEST(ProgressNotice, AStoreRepairedAtOpenIsToldInEverySceneUntilDismissed) {
    NoticeScenes s(true);
    ASSERT_FALSE(s.store.open_problem().empty());

    for (const char* scene : {"main_menu", "1"}) {
        SCOPED_TRACE(scene);
        s.load(scene);
        ASSERT_TRUE(s.shown("progress_notice_text"));
        EXPECT_TRUE(contains(s.text(), s.store.open_problem())) << s.text();
        EXPECT_TRUE(s.shown("progress_notice_ok"));
        EXPECT_TRUE(s.drawn_on_top());
    }

    ASSERT_TRUE(s.press_ok());
    s.step();
    EXPECT_FALSE(s.shown("progress_notice_text"));
    s.load("main_menu");
    EXPECT_FALSE(s.shown("progress_notice_text")) << "a dismissed notice stays dismissed";
}

TEST(ProgressNotice, AFailedSaveIsToldWhileItWaitsAndGoesOnceSaved) {
    NoticeScenes s(false);
    s.load("main_menu");
    EXPECT_FALSE(s.shown("progress_notice_text"));

    // A folder in place of the journal the store keeps between writes makes every write fail,
    // as a full disk does.
    const fs::path journal = SettingsStore::file_in(s.dir.path()).string() + "-journal";
    // The name must be free before a folder can take it; remove does nothing when there is no such
    // file.
    fs::remove(journal);
    fs::create_directory(journal);
    ASSERT_FALSE(s.store.set_int("total_coins", 25));
    s.step();
    ASSERT_TRUE(s.shown("progress_notice_text"));
    EXPECT_TRUE(contains(s.text(), "could not be saved")) << s.text();
    EXPECT_TRUE(contains(s.text(), s.store.write_reason())) << s.text();
    EXPECT_TRUE(contains(s.text(), "input/output error")) << s.text();
    EXPECT_TRUE(contains(s.text(), s.store.file().string())) << s.text();
    EXPECT_FALSE(s.shown("progress_notice_ok")) << "it goes by itself once saved";
    EXPECT_TRUE(s.world.log().contains(s.store.write_problem()));

    s.load("1");
    EXPECT_TRUE(s.shown("progress_notice_text"));

    fs::remove(journal);
    ASSERT_TRUE(s.store.set_int("total_coins", 30));
    s.step();
    EXPECT_FALSE(s.shown("progress_notice_text"));
    // A second store opened on the same file reads what reached the disk, and 30 differs from the
    // refused 25.
    EXPECT_EQ(SettingsStore(SettingsStore::file_in(s.dir.path())).get_int("total_coins"), 30);
}

}  // namespace
}  // namespace bc
