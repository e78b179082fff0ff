#include "app/game_session.h"

#include <stdexcept>

#include "app/autoplay_bot.h"

#include "app/options.h"
#include "content/game_content.h"
#include "core/GameManager.h"
#include "core/game_data.h"
#include "platform/input/device.h"
#include "platform/services/settings_store.h"

namespace bc {

namespace {

// Real seconds a directly played level keeps running after its end, so the delayed rewards
// and the results panel settle before the run stops.
constexpr double settle_seconds = 3.0;

}  // namespace

GameSession::GameSession(const Options& options, SettingsStore& store, const LevelData& levels)
    : options_(options), world_(options.seed), ads_(store) {
    world_.log().set_echo(options.log);
    world_.set_service(&store);
    world_.set_service(&ads_);
    world_.system<Device>().development_build = options.dev_build;
    register_game_content(world_, levels);
}

GameSession::~GameSession() = default;

void GameSession::start() {
    if (!options_.script.empty()) script_ = ScriptPlayer::load(options_.script);
    if (options_.autoplay >= 0.0f) bot_ = std::make_unique<AutoplayBot>(options_.autoplay, options_.seed);
    if (!options_.report.empty()) {
        report_.open(options_.report, std::ios::out | std::ios::trunc);
        if (!report_) throw std::runtime_error("cannot write the report file " + options_.report);
    }
    const std::string first = options_.scene.empty() ? world_.scenes().name_of(0) : options_.scene;
    if (!world_.scenes().has(first)) throw std::runtime_error("no scene named '" + first + "'");
    world_.load_scene_now(first);
}

void GameSession::launch_level_when_menu_is_up() {
    if (options_.level <= 0 || level_launched_ || world_.scene_name() != "main_menu") return;
    GameManager::level_no = options_.level;
    game_data::Instance(world_).set_gameMode(0);
    world_.load_scene("1");
    level_launched_ = true;
}

// Real time the script's times count from: the start of the run, or with --level the moment
// the level is up, however long the start-up and the menu took; nothing until then.
std::optional<double> GameSession::script_clock_start() {
    if (options_.level <= 0) return 0.0;
    if (!level_up_at_ && level_launched_ && world_.scene_name() == "1") level_up_at_ = world_.time().real_now;
    return level_up_at_;
}

void GameSession::before_frame() {
    launch_level_when_menu_is_up();
    if (script_) {
        if (const auto start = script_clock_start()) script_->play_due(world_, *start);
    }
    if (bot_) bot_->drive(world_);
}

void GameSession::after_frame() {
    if (auto outcome = reporter_.poll(world_)) {
        if (report_.is_open()) {
            // Stars and rewards are stored by now; the line is written once per mission.
            report_ << outcome->json_line() << '\n';
            report_.flush();
        }
        if (options_.level > 0) settle_until_ = world_.time().real_now + settle_seconds;
    }
    if (settle_until_ >= 0.0 && world_.time().real_now >= settle_until_) finished_ = true;
}

}  // namespace bc
