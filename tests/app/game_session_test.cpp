#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/game_session.h"
#include "app/options.h"
#include "content/level_data.h"
#include "core/GameManager.h"
#include "platform/input/device.h"
#include "platform/input/input.h"
#include "platform/media/audio_clip.h"
#include "platform/media/audio_source.h"
#include "platform/media/mesh.h"
#include "platform/media/renderer.h"
#include "platform/services/link_service.h"
#include "platform/services/settings_store.h"
#include "platform/ui/image.h"
#include "platform/ui/picture.h"
#include "support/temp_dir.h"

namespace bc {
namespace {

Options level_one_by_bot(const std::string& report) {
    Options options;
    options.headless = true;
    options.level = 1;
    options.seed = 1;
    options.autoplay = 0.9f;
    options.report = report;
    return options;
}

// Steps the session until the mission's outcome is decided but not yet processed.
bool play_until_outcome(GameSession& session) {
    for (long frame = 0; frame < 20000; ++frame) {
        session.before_frame();
        session.world().step(1.0f / 60.0f);
        session.after_frame();
        Object* rules = session.world().find_with_tag("ingamegui");
        const GameManager* manager = rules ? rules->get<GameManager>() : nullptr;
        if (manager && manager->is_game_ended()) return true;
    }
    return false;
}

std::string file_text(const std::string& file) {
    std::ifstream in(file);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Without --level a script's times count from the start of the run.
TEST(GameSession, ScriptTimesCountFromTheStartOfTheRun) {
    test::TempDir dir;
    const auto script = dir.path() / "keys.txt";
    std::ofstream(script) << "1.0 keydown Z\n";
    Options options;
    options.headless = true;
    options.seed = 5;
    options.script = script.string();
    SettingsStore store(SettingsStore::file_in(dir.path()));
    const LevelData levels = load_level_data(default_level_file());
    std::ostringstream err;
    GameSession session(options, store, levels, err);
    session.start();
    std::optional<double> held_at;
    for (int frame = 0; frame < 180 && !held_at; ++frame) {
        session.before_frame();
        session.world().step(1.0f / 60.0f);
        session.after_frame();
        if (session.world().system<Input>().key_held("Z")) held_at = session.world().time().real_now;
    }
    ASSERT_TRUE(held_at);
    // Fed before the first frame that starts at 1.0 s or later, seen at its end.
    EXPECT_GE(*held_at, 1.0);
    EXPECT_LT(*held_at, 1.0 + 2.0 / 60.0);
}

// Headless, nothing is drawn or heard: a whole run from the start-up through a won mission to
// its results paints no picture, synthesises no sound and makes no mesh's triangles, though its
// scenes hold all three and its rifle is heard firing.
TEST(GameSession, AHeadlessRunPaintsNoPictureSynthesisesNoSoundAndMakesNoMesh) {
    const std::uint64_t painted = Picture::pictures_painted();
    const std::uint64_t synthesised = AudioClip::clips_synthesised();
    const std::uint64_t generated = Mesh::meshes_generated();
    test::TempDir dir;
    const Options options = level_one_by_bot("");
    const LevelData levels = load_level_data(default_level_file());
    std::ostringstream err;
    SettingsStore store(SettingsStore::file_in(dir.path()));
    GameSession session(options, store, levels, err);
    session.start();
    for (long frame = 0; frame < 20000 && !session.finished(); ++frame) {
        session.before_frame();
        session.world().step(1.0f / 60.0f);
        session.after_frame();
    }
    ASSERT_TRUE(session.finished());
    ASSERT_EQ(store.get_int("levels_unlocked"), 2) << "the bot wins level 1";

    std::size_t pictures = 0, meshes = 0, sounds_played = 0;
    for (const auto& object : session.world().objects()) {
        for (const Image* image : object->get_all<Image>()) pictures += image->picture ? 1 : 0;
        for (const Renderer* renderer : object->get_all<Renderer>()) meshes += renderer->mesh ? 1 : 0;
        for (const AudioSource* source : object->get_all<AudioSource>()) sounds_played += source->one_shots_started().size();
    }
    EXPECT_GT(pictures, 0u);
    EXPECT_GT(meshes, 0u);
    EXPECT_GT(sounds_played, 0u);
    EXPECT_EQ(Picture::pictures_painted(), painted);
    EXPECT_EQ(AudioClip::clips_synthesised(), synthesised);
    EXPECT_EQ(Mesh::meshes_generated(), generated);
}

// A run that stops while a won mission's end still waits for its delay: closing the window,
// or a headless frame limit reached in those moments.
TEST(GameSession, AWinWhoseEndStillWaitsIsStoredWhenTheRunStops) {
    // Finished by the runner (the window closed, the frame limit), or only torn down.
    for (bool finished : {true, false}) {
        SCOPED_TRACE(finished ? "finished" : "torn down");
        test::TempDir dir;
        const std::string report = (dir.path() / "report.json").string();
        const Options options = level_one_by_bot(report);
        const LevelData levels = load_level_data(default_level_file());
        std::ostringstream err;
        {
            SettingsStore store(SettingsStore::file_in(dir.path()));
            std::optional<GameSession> session;
            session.emplace(options, store, levels, err);
            session->start();
            ASSERT_TRUE(play_until_outcome(*session));
            ASSERT_EQ(store.get_int("levels_unlocked"), 1);
            if (finished) session->finish();
            session.reset();
        }
        const SettingsStore on_disk(SettingsStore::file_in(dir.path()));
        EXPECT_EQ(on_disk.get_int("levels_unlocked"), 2);
        EXPECT_EQ(on_disk.get_int("medic_pack_count"), 3);
        EXPECT_EQ(on_disk.get_int("air_strike_count"), 3);
        EXPECT_GT(on_disk.get_int("total_coins"), 10);
        const std::string line = file_text(report);
        if (finished) {
            EXPECT_NE(line.find("\"won\":true"), std::string::npos) << line;
            EXPECT_NE(line.find("\"stored\":true"), std::string::npos) << line;
        }
        EXPECT_EQ(err.str(), "");
    }
}

TEST(GameSession, ResultsTheDiskRefusedAreSavedWhenRoomIsMadeBeforeTheRunStops) {
    test::TempDir dir;
    const Options options = level_one_by_bot("");
    const LevelData levels = load_level_data(default_level_file());
    std::ostringstream err;
    SettingsStore store(SettingsStore::file_in(dir.path()));
    GameSession session(options, store, levels, err);
    session.start();
    ASSERT_TRUE(play_until_outcome(session));

    // A folder in place of the journal the store keeps between writes makes every write fail,
    // as a full disk does.
    const std::filesystem::path journal = SettingsStore::file_in(dir.path()).string() + "-journal";
    std::filesystem::remove(journal);
    std::filesystem::create_directory(journal);
    session.finish();
    ASSERT_TRUE(store.pending());
    EXPECT_NE(err.str().find("the results of level 1 could not be saved"), std::string::npos) << err.str();

    std::filesystem::remove(journal);
    session.finish();
    EXPECT_FALSE(store.pending());
    const SettingsStore on_disk(SettingsStore::file_in(dir.path()));
    EXPECT_EQ(on_disk.get_int("levels_unlocked"), 2);
    EXPECT_EQ(on_disk.get_int("medic_pack_count"), 3);
}

}  // namespace
}  // namespace bc

namespace bc {
namespace {

// Without a window nothing is started: links and shared messages only reach the log.
TEST(GameSession, AHeadlessRunLogsLinksInsteadOfOpeningThem) {
    test::TempDir dir;
    Options options;
    options.headless = true;
    std::ostringstream err;
    SettingsStore store(SettingsStore::file_in(dir.path()));
    GameSession session(options, store, load_level_data(default_level_file()), err);
    LinkService* links = session.world().service<LinkService>();
    ASSERT_NE(links, nullptr);
    EXPECT_FALSE(links->launcher);
    EXPECT_FALSE(links->clipboard);
    EXPECT_TRUE(links->open("https://example.org/x;$(id)"));
    EXPECT_TRUE(session.world().log().contains("open link: https://example.org/x;$(id)"));
}

// The rules see the platform and network the command line gave; without --network the device's
// interfaces are asked at each check.
TEST(GameSession, ThePlatformAndTheNetworkAreWhatTheOptionsSay) {
    test::TempDir dir;
    const LevelData levels = load_level_data(default_level_file());
    const struct {
        std::string platform;
        std::string network;
        std::string device_platform;
        bool reachable;
    } cases[] = {
        {"android", "on", "Android", true},
        {"ios", "off", "iOS", false},
        {"desktop", "on", "Linux", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform + " " + c.network);
        Options options;
        options.headless = true;
        options.platform = c.platform;
        options.network = c.network;
        std::ostringstream err;
        SettingsStore store(SettingsStore::file_in(dir.path()));
        GameSession session(options, store, levels, err);
        Device& device = session.world().system<Device>();
        EXPECT_EQ(device.platform, c.device_platform);
        EXPECT_EQ(device.network_reachable(), c.reachable);
        EXPECT_FALSE(device.reachability_query);
    }
    Options asks;
    asks.headless = true;
    std::ostringstream err;
    SettingsStore store(SettingsStore::file_in(dir.path()));
    GameSession session(asks, store, levels, err);
    Device& device = session.world().system<Device>();
    EXPECT_EQ(device.platform, "Android");
    ASSERT_TRUE(device.reachability_query);
    device.reachability = Reachability::NotReachable;
    device.reachability_query = [] { return Reachability::ViaCarrierNetwork; };
    EXPECT_TRUE(device.network_reachable()) << "the device's answer goes before the stored one";
}

}  // namespace
}  // namespace bc
