#include "app/headless_runner.h"

#include <stdexcept>

#include "app/game_session.h"
#include "app/options.h"
#include "platform/services/settings_store.h"

namespace bc {

namespace {

// A run with no frame limit and no level to finish stops after this much game play.
constexpr float unlimited_run_seconds = 60.0f;
// A directly played level that never ends (no input) stops after this much.
constexpr float level_run_limit_seconds = 15.0f * 60.0f;

}  // namespace

int run_headless(const Options& options, SettingsStore& store, const std::filesystem::path& /*data_dir*/,
                 std::ostream& out, std::ostream& err) {
    LevelData levels;
    try {
        levels = load_level_data(default_level_file());
    } catch (const LevelDataError& e) {
        err << "brindlecrest: " << e.what() << '\n';
        return 3;
    }
    GameSession session(options, store, levels);
    try {
        session.start();
    } catch (const std::runtime_error& e) {
        err << "brindlecrest: " << e.what() << '\n';
        return 2;
    }
    const float limit_seconds = options.level > 0 ? level_run_limit_seconds : unlimited_run_seconds;
    const long frames = options.frames >= 0 ? options.frames : static_cast<long>(limit_seconds / options.frame_time);
    long ran = 0;
    for (; ran < frames && !session.finished(); ++ran) {
        session.before_frame();
        session.world().step(options.frame_time);
        session.after_frame();
    }
    out << "brindlecrest: ran " << ran << " frames, ending in scene '" << session.world().scene_name() << "' (seed "
        << options.seed << ")\n";
    return 0;
}

}  // namespace bc
