#pragma once

#include <fstream>
#include <memory>
#include <optional>
#include <ostream>

#include "app/mission_report.h"
#include "app/script_player.h"
#include "content/level_data.h"
#include "platform/engine/world.h"
#include "platform/services/ad_mediation.h"

namespace bc {

struct Options;
class SettingsStore;
class AutoplayBot;

// One run of the game, windowed or headless: the world with its services and content, and
// what drives it from the command line (a level to play directly, a script, the autoplay bot,
// the mission report). The runner calls before_frame and after_frame around every step.
class GameSession {
public:
    GameSession(const Options& options, SettingsStore& store, const LevelData& levels);
    ~GameSession();

    World& world() { return world_; }
    // Throws std::runtime_error when a file the options name cannot be used.
    void start();
    void before_frame();
    void after_frame();
    // The run has done what it was asked (a directly played level ended and settled).
    bool finished() const { return finished_; }

private:
    void launch_level_when_menu_is_up();
    std::optional<double> script_clock_start();

    const Options& options_;
    World world_;
    AdMediation ads_;
    std::optional<ScriptPlayer> script_;
    std::unique_ptr<AutoplayBot> bot_;
    MissionReporter reporter_;
    std::ofstream report_;
    bool level_launched_ = false;
    std::optional<double> level_up_at_;  // real time the directly played level was up
    double settle_until_ = -1.0;
    bool finished_ = false;
};

}  // namespace bc
