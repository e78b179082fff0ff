#pragma once

#include <fstream>
#include <memory>
#include <optional>
#include <ostream>

#include "app/mission_report.h"
#include "ads/catalogue_config.h"
#include "app/script_player.h"
#include "content/level_data.h"
#include "platform/engine/world.h"
#include "platform/services/ad_mediation.h"
#include "platform/services/analytics_service.h"
#include "platform/services/link_service.h"
#include "platform/services/local_purchase_service.h"

namespace bc {

struct Options;
class SettingsStore;
class AutoplayBot;

// One run of the game, windowed or headless: the world with its services and content, and
// what drives it from the command line (a level to play directly, a script, the autoplay bot,
// the mission report). The runner calls before_frame and after_frame around every step, and
// finish once the run stops. Problems of the run go to `err`.
class GameSession {
public:
    // Opens the files the options name (script, report) before anything runs; throws
    // std::runtime_error, naming the file, when one cannot be used.
    GameSession(const Options& options, SettingsStore& store, const LevelData& levels, std::ostream& err);
    ~GameSession();

    World& world() { return world_; }
    // Loads the first scene; throws std::runtime_error when the options name no known scene.
    void start();
    void before_frame();
    void after_frame();
    // The run stops: a mission whose outcome is decided but whose end still waits for its delay
    // ends now, so its results are stored and reported, and changes the disk refused are
    // tried once more.
    void finish();
    // The run has done what it was asked (a directly played level or battle ended and settled,
    // or a battle could not start).
    bool finished() const { return finished_; }
    // The player chose to quit the game.
    bool quit_requested();
    // --battle found no network at the menu's battle button, so no battle was played.
    bool battle_refused() const { return battle_refused_; }
    // A line of the report file could not be written.
    bool report_failed() const { return report_failed_; }

private:
    void answer_consent_dialog();
    void launch_level_when_menu_is_up();
    void launch_battle_when_menu_is_up();
    // Starts the settling once a battle's end panel is up, or stops a battle that cannot start.
    void watch_battle();
    std::optional<double> script_clock_start();
    bool script_may_run();
    void report_ended_mission();
    void write_report_line(const MissionOutcome& outcome);

    const Options& options_;
    SettingsStore& store_;
    std::ostream& err_;
    catalogue_servers catalogue_servers_;
    publisher_accounts publisher_accounts_;
    World world_;
    AdMediation ads_;
    // Logs the links it is asked to open until the window gives it the desktop's opener.
    LinkService links_;
    LocalPurchaseService purchases_;
    AnalyticsService analytics_;
    std::optional<ScriptPlayer> script_;
    std::unique_ptr<AutoplayBot> bot_;
    MissionReporter reporter_;
    std::ofstream report_;
    bool report_failed_ = false;
    bool level_launched_ = false;
    bool battle_launched_ = false;
    bool battle_refused_ = false;
    std::optional<double> level_up_at_;  // real time the directly played level was up
    double settle_until_ = -1.0;
    bool finished_ = false;
};

}  // namespace bc
