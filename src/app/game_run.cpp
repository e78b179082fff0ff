#include "app/game_run.h"

#include <optional>
#include <stdexcept>

#include "app/game_session.h"
#include "app/options.h"
#include "app/windowed_runner.h"
#include "content/level_data.h"
#include "platform/services/game_data_dir.h"
#include "platform/services/settings_store.h"

namespace bc {

namespace {

// A headless run with no frame limit and no level to finish stops after this much game play.
constexpr float unlimited_run_seconds = 60.0f;
// A directly played level or battle that never ends (no input) stops after this much.
constexpr float level_run_limit_seconds = 15.0f * 60.0f;

int run_headless(const Options& options, GameSession& session, std::ostream& out) {
    const float limit_seconds = options.level > 0 || options.battle ? level_run_limit_seconds : unlimited_run_seconds;
    const long frames = options.frames >= 0 ? options.frames : static_cast<long>(limit_seconds / options.frame_time);
    long ran = 0;
    for (; ran < frames && !session.finished() && !session.quit_requested(); ++ran) {
        session.before_frame();
        session.world().step(options.frame_time);
        session.after_frame();
    }
    out << "brindlecrest: ran " << ran << " frames, ending in scene '" << session.world().scene_name() << "' (seed "
        << options.seed << ")\n";
    return 0;
}

int run_in_window(const Options& options, GameSession& session, std::ostream& err) {
    FrameHooks hooks;
    // The first scene loads once the window and the sound device are up.
    std::string start_problem;
    hooks.start = [&] {
        try {
            session.start();
        } catch (const std::runtime_error& e) {
            start_problem = e.what();
        }
    };
    hooks.before_step = [&] { session.before_frame(); };
    hooks.after_step = [&] { session.after_frame(); };
    // A person at the window looks at the results as long as they like: the window stays
    // until it is closed, the player quits or the frame limit is reached.
    hooks.finished = [&] { return !start_problem.empty() || session.quit_requested(); };
    const int status = run_windowed(session.world(), options.window, err, hooks);
    if (!start_problem.empty()) {
        err << "brindlecrest: " << start_problem << '\n';
        return 2;
    }
    return status;
}

// What the run comes to once it has stopped: its own status unless that was success, then a
// report file that failed, then progress the store could not save.
int closing_status(int status, const GameSession& session, const SettingsStore& store, std::ostream& err) {
    if (store.pending()) err << "brindlecrest: progress could not be saved: " << store.write_problem() << '\n';
    if (status != 0) return status;
    if (session.report_failed()) return 2;
    if (session.battle_refused()) return 6;
    return store.pending() ? 4 : 0;
}

}  // namespace

int run_game(const Options& options, SettingsStore& store, std::ostream& out, std::ostream& err) {
    LevelData levels;
    try {
        levels = load_level_data(default_level_file());
    } catch (const GameDataNotFound& e) {
        err << "brindlecrest: " << e.what() << '\n';
        return 5;
    } catch (const LevelDataError& e) {
        err << "brindlecrest: " << e.what() << '\n';
        return 3;
    }
    if (options.level > static_cast<int>(levels.levels.size())) {
        err << "brindlecrest: level " << options.level << " is not shipped; levels 1 to " << levels.levels.size()
            << " exist\n";
        return 2;
    }
    std::optional<GameSession> session;
    try {
        session.emplace(options, store, levels, err);
        if (options.headless) session->start();
    } catch (const std::runtime_error& e) {
        err << "brindlecrest: " << e.what() << '\n';
        return 2;
    }
    const int status = options.headless ? run_headless(options, *session, out) : run_in_window(options, *session, err);
    session->finish();
    return closing_status(status, *session, store, err);
}

}  // namespace bc
