#include "app/game_session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "app/options.h"
#include "platform/input/input.h"
#include "platform/services/settings_store.h"
#include "support/temp_dir.h"

namespace bc {
namespace {

// Without --level a script's times count from the start of the run.
TEST(GameSessionTest, ScriptTimesCountFromTheStartOfTheRun) {
    test::TempDir dir;
    const auto script = dir.path() / "keys.txt";
    std::ofstream(script) << "1.0 keydown Z\n";
    Options options;
    options.headless = true;
    options.seed = 5;
    options.script = script.string();
    SettingsStore store(SettingsStore::file_in(dir.path()));
    const LevelData levels = load_level_data(default_level_file());
    GameSession session(options, store, levels);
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

}  // namespace
}  // namespace bc
