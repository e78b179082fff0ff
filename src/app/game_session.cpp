#include "app/game_session.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "app/autoplay_bot.h"

#include "app/options.h"
#include "content/game_content.h"
#include "core/GameManager.h"
#include "core/InGameGUI.h"
#include "core/game_data.h"
#include "platform/input/device.h"
#include "platform/services/analytics_uploader.h"
#include "platform/services/calendar.h"
#include "platform/services/game_data_dir.h"
#include "platform/services/http_client.h"
#include "platform/services/network_reachability.h"
#include "platform/services/purchase_products.h"
#include "platform/services/settings_store.h"
#include "platform/ui/ui.h"

namespace bc {

namespace {

// Real seconds a directly played level keeps running after its end, so the results panel and
// the reward pop-up settle before the run stops.
constexpr double settle_seconds = 3.0;

// Why the last file operation failed, as ": reason", or nothing when the system did not say.
std::string system_reason() { return errno != 0 ? std::string(": ") + std::strerror(errno) : std::string(); }

// A window shows the purchase sheet to the player; a headless run answers as it was told.
LocalPurchaseService::Answer purchase_answer(const Options& options) {
    if (!options.headless) return LocalPurchaseService::Answer::ask;
    return options.purchases == "approve" ? LocalPurchaseService::Answer::approve : LocalPurchaseService::Answer::decline;
}

// The platform's name as the rules read it from the device.
std::string platform_name(const std::string& option) {
    if (option == "ios") return "iOS";
    if (option == "desktop") return "Linux";
    return "Android";
}

// --network on|off fixes what the game sees; without it the device's interfaces are asked.
void set_network(Device& device, const std::string& option) {
    if (option.empty()) {
        device.reachability_query = desktop_network_reachability;
        return;
    }
    device.reachability = option == "on" ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
}

// The shipped file of that name, or the one the command line names instead.
std::filesystem::path data_file(const char* name, const std::string& instead = {}) {
    return instead.empty() ? game_data_dir(name) / name : std::filesystem::path(instead);
}

}  // namespace

GameSession::GameSession(const Options& options, SettingsStore& store, const LevelData& levels, std::ostream& err)
    : options_(options),
      store_(store),
      err_(err),
      catalogue_servers_(load_catalogue_servers(data_file(servers_file_name, options.servers))),
      publisher_accounts_(load_publisher_accounts(data_file(publisher_accounts_file_name))),
      world_(options.seed),
      ads_(store, load_ad_networks(default_level_file().parent_path() / ad_networks_file_name)),
      links_(world_.log()),
      purchases_(store, world_.log(),
                 load_purchase_products(game_data_dir(purchase_products_file_name) / purchase_products_file_name),
                 purchase_answer(options)),
      analytics_(store.file().parent_path(), world_.log()) {
    world_.log().set_echo(options.log);
    world_.set_service(&store);
    world_.set_service(&ads_);
    world_.set_service(&links_);
    world_.set_service<PurchaseService>(&purchases_);
    world_.set_service(&catalogue_servers_);
    world_.set_service(&publisher_accounts_);
    world_.system<HttpClient>().settings.ca_file = catalogue_servers_.ca_file;
    world_.set_service(&analytics_);
    // Events go to a server only when data/analytics.json names one.
    const auto upload = load_analytics_upload_settings(default_level_file().parent_path() / analytics_settings_file_name);
    if (upload) world_.system<AnalyticsUploader>().start(*upload, analytics_);
    Device& device = world_.system<Device>();
    device.development_build = options.dev_build;
    device.platform = platform_name(options.platform);
    set_network(device, options.network);
    if (!options.date.empty()) world_.system<Calendar>().fixed = Calendar::parse(options.date);
    register_game_content(world_, levels);
    if (!options_.script.empty()) script_ = ScriptPlayer::load(options_.script);
    if (options_.autoplay >= 0.0f) bot_ = std::make_unique<AutoplayBot>(options_.autoplay, options_.seed);
    if (!options_.report.empty()) {
        errno = 0;
        report_.open(options_.report, std::ios::out | std::ios::trunc);
        if (!report_) throw std::runtime_error("cannot write the report file " + options_.report + system_reason());
    }
}

// The catalogue object goes with the world after the purchase service: it must not reach it then.
GameSession::~GameSession() { world_.set_service<PurchaseService>(nullptr); }

void GameSession::start() {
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

// Presses the menu's battle button as a player would, once the menu shows it; a first run's
// language question is answered with English first, as the battle button lies under it.
void GameSession::launch_battle_when_menu_is_up() {
    if (!options_.battle || battle_launched_ || world_.scene_name() != "main_menu") return;
    Ui& ui = world_.system<Ui>();
    if (Object* english = world_.find("language_1_btn")) ui.press(*english);
    Object* button = world_.find("battle_btn");
    if (button && ui.press(*button)) battle_launched_ = true;
}

void GameSession::watch_battle() {
    if (!battle_launched_ || finished_ || settle_until_ >= 0.0) return;
    if (world_.scene_name() == "main_menu") {
        const Object* no_network = world_.find("battle_disconnection_panel");
        if (no_network && no_network->active_in_hierarchy()) {
            err_ << "brindlecrest: --battle: the game sees no network, so no battle can start\n";
            battle_refused_ = finished_ = true;
        }
        return;
    }
    const Object* rules = world_.find_with_tag("ingamegui");
    const InGameGUI* gui = rules ? rules->get<InGameGUI>() : nullptr;
    const Object* end_panel = gui ? gui->battle_end_panel.get() : nullptr;
    if (end_panel && end_panel->active_in_hierarchy()) settle_until_ = world_.time().real_now + settle_seconds;
}

// Real time the script's times count from: the start of the run, or with --level the moment
// the level is up, however long the start-up and the menu took; nothing until then.
std::optional<double> GameSession::script_clock_start() {
    if (options_.level <= 0) return 0.0;
    if (!level_up_at_ && level_launched_ && world_.scene_name() == "1") level_up_at_ = world_.time().real_now;
    return level_up_at_;
}

// A window leaves the consent question to the player; a headless run presses the answer it
// was told as soon as the dialog is up.
void GameSession::answer_consent_dialog() {
    if (!options_.headless) return;
    const Object* dialog = world_.find("dialog");
    if (!dialog || !dialog->active_in_hierarchy()) return;
    if (Object* answer = world_.find(options_.consent == "deny" ? "consent_no" : "consent_yes")) {
        world_.system<Ui>().press(*answer);
    }
}

void GameSession::before_frame() {
    answer_consent_dialog();
    launch_level_when_menu_is_up();
    launch_battle_when_menu_is_up();
    if (script_) {
        if (const auto start = script_clock_start()) script_->play_due(world_, *start);
    }
    if (bot_) bot_->drive(world_);
}

void GameSession::after_frame() {
    report_ended_mission();
    watch_battle();
    if (settle_until_ >= 0.0 && world_.time().real_now >= settle_until_) finished_ = true;
}

bool GameSession::quit_requested() { return world_.system<Device>().quit_requested; }

void GameSession::finish() {
    if (Object* rules = world_.find_with_tag("ingamegui")) {
        if (GameManager* manager = rules->get<GameManager>()) manager->send_pending_end();
    }
    // One last try at what the disk refused, so room made since still saves it.
    if (store_.pending()) store_.update([](SettingsStore::Editor&) {});
    report_ended_mission();
}

void GameSession::report_ended_mission() {
    const std::optional<MissionOutcome> outcome = reporter_.poll(world_);
    if (!outcome) return;
    if (!outcome->stored) {
        const std::string what = outcome->mode == "battle" ? "the battle" : "level " + std::to_string(outcome->level);
        err_ << "brindlecrest: the results of " << what << " could not be saved: " << store_.write_problem() << '\n';
    }
    // Stars and rewards are stored by now; the line is written once per mission.
    write_report_line(*outcome);
    if (options_.level > 0) settle_until_ = world_.time().real_now + settle_seconds;
}

void GameSession::write_report_line(const MissionOutcome& outcome) {
    if (!report_.is_open() || report_failed_) return;
    errno = 0;
    report_ << outcome.json_line() << '\n';
    report_.flush();
    if (report_) return;
    report_failed_ = true;
    err_ << "brindlecrest: cannot write the report file " << options_.report << system_reason() << '\n';
}

}  // namespace bc
