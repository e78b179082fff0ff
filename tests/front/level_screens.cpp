// Opens the menu in the real window and saves three pictures of it: the main menu, the level
// selection of a player who has won four levels (their stars, the next level marked, the rest
// locked) and the weapon selection with the first rifle turning. Then it plays level 1 and saves four pictures of it: the start panel, the view
// through the scope while aiming, the ride camera of a bullet-camera flight, and the hit marker
// over the scored board's copy with its hole, the interstitial the mission's end brings (its
// countdown still running) and, once it is closed, the results. The autoplay bot (at full skill, so its shots go
// through the bullet camera) takes over once the start panel has been seen. Every frame steps a
// fixed time, so the same frames come on any machine. Given an island level, it plays that one
// instead and saves the open view over the island once the mission is under way, before the
// scope goes up. With --arabic it opens the menu in language 5 and saves it once the window's
// font holds every glyph of the menu's shaped Arabic labels (it fails when one is missing).
//
// Usage: level_screens DATA_DIR OUT_DIR   (menu.png, shop.png, levels.png, weapons.png, start.png, scope.png, bullet.png,
//                                          hit.png, interstitial.png, results.png)
//        level_screens DATA_DIR OUT_DIR --island LEVEL  (island.png)
//        level_screens DATA_DIR OUT_DIR --arabic  (arabic.png)
//        level_screens DATA_DIR OUT_DIR --battle  (battle_match.png, battle_opponent.png)
//        level_screens DATA_DIR OUT_DIR --cross-promotion  (promo_banner.png, promo_interstitial.png)

#include <imgui.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/autoplay_bot.h"
#include "app/game_session.h"
#include "app/options.h"
#include "app/windowed_runner.h"
#include "content/level_data.h"
#include "core/InGameGUI.h"
#include "core/level_success.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/services/ad_mediation.h"
#include "platform/services/settings_store.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "weapon/golden_effect_controller.h"

namespace {

using namespace bc;

// Frames a state must have lasted before its picture is taken, so it is fully on screen; the
// bullet camera's picture waits until the bullet is on its way.
constexpr int settle_frames = 10;
constexpr int flight_frames = 45;
// The hit marker is up for a few frames only.
constexpr int hit_frames = 3;
constexpr long frame_limit = 6000;

bool shown(World& world, const char* name) {
    for (const auto& object : world.objects()) {
        if (object->name() == name && object->active_in_hierarchy()) return true;
    }
    return false;
}

// A first run asks for the ad consent before anything loads; the player accepts, as a tap on
// the dialog's Accept button.
void accept_consent(World& world) {
    if (!shown(world, "dialog")) return;
    if (Object* accept = world.find("consent_yes")) world.system<Ui>().press(*accept);
}

int mission_mode(World& world) {
    Object* rules = world.find_with_tag("ingamegui");
    const InGameGUI* gui = rules ? rules->get<InGameGUI>() : nullptr;
    return gui ? gui->Mode : -2;
}

// Counts the frames a condition has held and fires once when it has held long enough.
class Shot {
public:
    explicit Shot(std::filesystem::path file, int frames = settle_frames) : file_(std::move(file)), frames_(frames) {}
    std::string check(bool holds) {
        held_ = holds ? held_ + 1 : 0;
        if (taken_ || held_ < frames_) return {};
        taken_ = true;
        std::cout << "level_screens: " << file_.string() << '\n';
        return file_.string();
    }
    bool taken() const { return taken_; }

private:
    std::filesystem::path file_;
    int frames_;
    int held_ = 0;
    bool taken_ = false;
};

// The code points of UTF-8 text (well-formed, as the game's own texts are).
std::vector<unsigned> code_points(const std::string& text) {
    std::vector<unsigned> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        unsigned cp = extra ? lead & (0x3Fu >> extra) : lead;
        for (int k = 1; k <= extra && i + k < text.size(); ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

// Every character of the shown labels has its own glyph in the window's font.
bool font_holds_shown_labels(World& world) {
    const ImFont* font = ImGui::GetIO().Fonts->Fonts.empty() ? nullptr : ImGui::GetIO().Fonts->Fonts[0];
    if (!font) return false;
    for (const auto& object : world.objects()) {
        const Text* label = object->get<Text>();
        if (!label || !object->active_in_hierarchy()) continue;
        for (unsigned cp : code_points(label->text)) {
            if (cp > 0xFFFF || !font->FindGlyphNoFallback(static_cast<ImWchar>(cp))) return false;
        }
    }
    return true;
}

// A run of the window that steps a fixed time each frame, so the same frames come on any machine.
Options fixed_step_options(long frames) {
    Options options;
    options.seed = 1;
    options.window.fixed_step = 1.0f / 30.0f;
    options.window.frames = frames;
    return options;
}

int arabic_menu(const std::filesystem::path& data_dir, const std::filesystem::path& out_dir) {
    Options options = fixed_step_options(600);
    SettingsStore store(SettingsStore::file_in(data_dir));
    store.set_int("language_selected", 5);
    GameSession session(options, store, load_level_data(default_level_file()), std::cerr);
    World& world = session.world();
    Shot arabic(out_dir / "arabic.png");
    FrameHooks hooks;
    hooks.start = [&] { session.start(); };
    hooks.before_step = [&] {
        accept_consent(world);
        session.before_frame();
    };
    hooks.after_step = [&] { session.after_frame(); };
    hooks.capture = [&] {
        return arabic.check(world.scene_name() == "main_menu" && shown(world, "main_menu_panel") &&
                            font_holds_shown_labels(world));
    };
    hooks.finished = [&] { return arabic.taken(); };
    const int status = run_windowed(world, options.window, std::cerr, hooks);
    if (status != 0) return status;
    if (!arabic.taken()) {
        std::cerr << "level_screens: the Arabic menu never showed with every glyph in the font\n";
        return 1;
    }
    return 0;
}

}  // namespace

namespace {
int battle_screens(const std::filesystem::path& data_dir, const std::filesystem::path& out_dir);
int cross_promotion_screens(const std::filesystem::path& data_dir, const std::filesystem::path& out_dir);
}

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[3]) == "--arabic") return arabic_menu(argv[1], argv[2]);
    if (argc == 4 && std::string(argv[3]) == "--battle") return battle_screens(argv[1], argv[2]);
    if (argc == 4 && std::string(argv[3]) == "--cross-promotion") return cross_promotion_screens(argv[1], argv[2]);
    const bool island = argc == 5 && std::string(argv[3]) == "--island";
    if (argc != 3 && !island) {
        std::cerr << "usage: level_screens DATA_DIR OUT_DIR [--island LEVEL | --arabic | --battle | --cross-promotion]\n";
        return 2;
    }
    const std::filesystem::path out_dir = argv[2];
    Options options;
    // Level 1 starts once the menu's pictures are taken.
    const int level = island ? std::stoi(argv[4]) : 1;
    options.level = island ? level : 0;
    options.seed = 1;
    options.window.fixed_step = 1.0f / 30.0f;
    options.window.frames = frame_limit;
    SettingsStore store(SettingsStore::file_in(argv[1]));
    store.set_int("language_selected", 1);
    store.set_int("levels_unlocked", 5);
    store.set_string("stars_value1", "03213" + std::string(96, '0'));
    // No rate question over the results' picture.
    store.set_int("yes_no_rate_us", 0);
    GameSession session(options, store, load_level_data(default_level_file()), std::cerr);
    World& world = session.world();
    AutoplayBot bot(1.0f, options.seed);

    Shot consent(out_dir / "consent.png");
    Shot menu(out_dir / "menu.png");
    Shot shop(out_dir / "shop.png");
    Shot levels(out_dir / "levels.png", 30);
    // A second into the panel, the first rifle has turned a little.
    Shot weapons(out_dir / "weapons.png", 30);
    Shot start(out_dir / "start.png");
    Shot scope(out_dir / "scope.png");
    Shot bullet(out_dir / "bullet.png", flight_frames);
    Shot hit(out_dir / "hit.png", hit_frames);
    Shot advert(out_dir / "interstitial.png");
    Shot results(out_dir / "results.png");
    Shot open_view(out_dir / "island.png");
    FrameHooks hooks;
    hooks.start = [&] { session.start(); };
    hooks.before_step = [&] {
        if (consent.taken() || island) accept_consent(world);
        // The shop from the main menu, then back to the menu for the level selection.
        if (!island && menu.taken() && !shop.taken() && shown(world, "main_menu_panel") && !shown(world, "store_panel")) {
            if (Object* open = world.find("store_btn")) world.system<Ui>().press(*open);
        }
        if (!island && shop.taken() && shown(world, "store_panel")) {
            if (Object* back = world.find("store_back_btn")) world.system<Ui>().press(*back);
        }
        if (!island && shop.taken() && !levels.taken() && shown(world, "main_menu_panel") && !shown(world, "store_panel")) {
            if (Object* play = world.find("play_btn")) world.system<Ui>().press(*play);
            if (Object* mission = world.find("mission_0")) world.system<Ui>().press(*mission);
        }
        if (levels.taken() && !weapons.taken() && shown(world, "level_selection_panel")) {
            if (Object* first = world.find("level_1")) world.system<Ui>().press(*first);
        }
        // The mission's end brings an interstitial; once seen it is closed as a player would.
        if (advert.taken() && shown(world, "ad_close_btn")) {
            if (Object* close = world.find("ad_close_btn")) world.system<Ui>().press(*close);
        }
        if (weapons.taken()) options.level = level;
        session.before_frame();
        if (start.taken() || island) bot.drive(world);
    };
    hooks.after_step = [&] { session.after_frame(); };
    hooks.capture = [&] {
        const bool in_level = world.scene_name() == "1";
        if (island) {
            return open_view.check(in_level && mission_mode(world) == 0 && !shown(world, "zoom_panel") &&
                                   !golden_effect_controller::is_golden_bullet);
        }
        const bool in_menu = world.scene_name() == "main_menu";
        std::string file = consent.check(shown(world, "dialog"));
        if (file.empty()) file = menu.check(in_menu && shown(world, "main_menu_panel"));
        if (file.empty()) file = shop.check(in_menu && shown(world, "store_panel"));
        if (file.empty()) file = levels.check(in_menu && shown(world, "level_selection_panel"));
        if (file.empty()) file = weapons.check(in_menu && shown(world, "Weapon_Selection"));
        if (!file.empty()) return file;
        file = start.check(in_level && mission_mode(world) == -1 && shown(world, "tap_to_start"));
        if (file.empty()) {
            file = scope.check(in_level && mission_mode(world) == 0 && shown(world, "zoom_panel") &&
                               !golden_effect_controller::is_golden_bullet);
        }
        if (file.empty()) file = bullet.check(in_level && golden_effect_controller::is_golden_bullet);
        if (file.empty()) {
            file = hit.check(in_level && bullet.taken() && !golden_effect_controller::is_golden_bullet &&
                             shown(world, "hit_marker_cross") && shown(world, "board_hit_view"));
        }
        if (file.empty()) file = advert.check(in_level && shown(world, "ad_interstitial"));
        if (file.empty()) {
            file = results.check(in_level && shown(world, "level_success_panel") && level_success::is_effect_completed &&
                                 !shown(world, "ad_interstitial"));
        }
        return file;
    };
    hooks.finished = [&] {
        return island ? open_view.taken()
                      : weapons.taken() && start.taken() && scope.taken() && bullet.taken() && hit.taken() &&
                            advert.taken() && results.taken();
    };
    const int status = run_windowed(world, options.window, std::cerr, hooks);
    if (status != 0) return status;
    const std::vector<const Shot*> wanted = island ? std::vector<const Shot*>{&open_view}
                                                   : std::vector<const Shot*>{&menu, &shop, &levels, &weapons, &start, &scope,
                                                                              &bullet, &hit, &advert, &results};
    for (const Shot* shot : wanted) {
        if (!shot->taken()) {
            std::cerr << "level_screens: the run ended before every picture was taken\n";
            return 1;
        }
    }
    return 0;
}

namespace {

// With --battle: a battle from the menu's battle button. The player types a name into the
// matchmaking panel's name field (a tap on it, then typed text, as the window's keyboard
// gives it), and the panel is saved once the opponent is found: both names and pictures and
// the stopped clock. In the mission scene the player fires one shot each turn, and the
// opponent's turn is saved while its scope is up before its shot.
class BattleScreens {
public:
    static constexpr const char* typed_name = "Brindle Ace";

    BattleScreens(World& world, const std::filesystem::path& out_dir)
        : world_(world), match_(out_dir / "battle_match.png"), opponent_(out_dir / "battle_opponent.png", 3) {}

    void drive() {
        if (world_.scene_name() == "main_menu") return drive_menu();
        if (world_.scene_name() == "1") fire_once_a_turn();
    }

    std::string capture() {
        if (world_.scene_name() == "main_menu") {
            const Text* opponent = text_of("battle_opponent_name");
            return match_.check(shown(world_, "battle_match_panel") && !shown(world_, "battle_searching") &&
                                opponent && !opponent->text.empty());
        }
        return opponent_.check(world_.scene_name() == "1" && opponents_turn() && mission_mode(world_) == 0 &&
                               shown(world_, "zoom_panel") && !golden_effect_controller::is_golden_bullet);
    }

    bool finished() const { return match_.taken() && opponent_.taken(); }
    // What is missing, for the test's failure; empty once both pictures are taken.
    std::string missing() const {
        if (!name_typed_) return "the name was never typed into the matchmaking panel";
        if (!match_.taken()) return "the matchmaking panel never showed the opponent";
        if (!opponent_.taken()) return "the opponent's turn never showed its scope";
        return {};
    }

private:
    static bool opponents_turn() { return InGameGUI::remain_round > 0 && InGameGUI::remain_round % 2 == 0; }

    const Text* text_of(const char* name) const {
        const Object* o = world_.find(name);
        return o ? o->get<Text>() : nullptr;
    }

    // The battle button once the menu is up, then a tap on the name field in one frame, its
    // release in the next, and the name with Enter in the one after.
    void drive_menu() {
        Input& input = world_.system<Input>();
        if (!pressed_battle_ && shown(world_, "main_menu_panel")) {
            if (Object* battle = world_.find("battle_btn")) pressed_battle_ = world_.system<Ui>().press(*battle);
            return;
        }
        Object* field = world_.find("battle_name_field");
        if (name_typed_ || !field || !field->active_in_hierarchy()) return;
        if (tap_frames_ == 0) {
            const Rect r = field->get<Widget>()->world_rect();
            input.touch_down(0, world_.system<Ui>().to_screen(r.position() + r.size() * 0.5f));
        } else if (tap_frames_ == 1) {
            input.touch_up(0);
        } else {
            input.type_text(std::string(typed_name) + "\n");
            name_typed_ = true;
        }
        ++tap_frames_;
    }

    void fire_once_a_turn() {
        const int round = InGameGUI::remain_round;
        if (round % 2 == 0 || round == fired_round_ || mission_mode(world_) != 0 || !shown(world_, "shoot_btn")) return;
        if (Object* fire = world_.find("shoot_btn"); fire && world_.system<Ui>().press(*fire)) fired_round_ = round;
    }

    World& world_;
    Shot match_;
    // The opponent's scope is up for a few frames only before it fires.
    Shot opponent_;
    bool pressed_battle_ = false;
    bool name_typed_ = false;
    int tap_frames_ = 0;
    int fired_round_ = -1;
};

int battle_screens(const std::filesystem::path& data_dir, const std::filesystem::path& out_dir) {
    Options options = fixed_step_options(3000);
    options.network = "on";
    // Off phones the opponent does not drift, so its scope shows the board it turned to.
    options.platform = "desktop";
    SettingsStore store(SettingsStore::file_in(data_dir));
    store.set_int("language_selected", 1);
    GameSession session(options, store, load_level_data(default_level_file()), std::cerr);
    World& world = session.world();
    BattleScreens screens(world, out_dir);
    FrameHooks hooks;
    hooks.start = [&] { session.start(); };
    hooks.before_step = [&] {
        accept_consent(world);
        screens.drive();
        session.before_frame();
    };
    hooks.after_step = [&] { session.after_frame(); };
    hooks.capture = [&] { return screens.capture(); };
    hooks.finished = [&] { return screens.finished(); };
    const int status = run_windowed(world, options.window, std::cerr, hooks);
    if (status != 0) return status;
    if (const std::string missing = screens.missing(); !missing.empty()) {
        std::cerr << "level_screens: " << missing << '\n';
        return 1;
    }
    if (store.get_string("name") != BattleScreens::typed_name) {
        std::cerr << "level_screens: the typed name was not stored\n";
        return 1;
    }
    return 0;
}

}  // namespace

namespace {

// With --cross-promotion: the menu with the cross-promotion banner at the bottom, then the
// cross-promotion interstitial that the ad mediation package shows when no network has an ad,
// a second into its countdown. There is no catalogue server, so the placements show their own
// presets.
int cross_promotion_screens(const std::filesystem::path& data_dir, const std::filesystem::path& out_dir) {
    Options options = fixed_step_options(900);
    options.network = "on";
    SettingsStore store(SettingsStore::file_in(data_dir));
    store.set_int("language_selected", 1);
    GameSession session(options, store, load_level_data(default_level_file()), std::cerr);
    World& world = session.world();
    Shot banner(out_dir / "promo_banner.png");
    Shot interstitial(out_dir / "promo_interstitial.png", 30);
    bool asked = false;
    FrameHooks hooks;
    hooks.start = [&] { session.start(); };
    hooks.before_step = [&] {
        accept_consent(world);
        if (banner.taken() && !asked) {
            if (AdMediation* ads = world.service<AdMediation>()) ads->show_interstitial();
            asked = true;
        }
        session.before_frame();
    };
    hooks.after_step = [&] { session.after_frame(); };
    hooks.capture = [&] {
        const bool in_menu = world.scene_name() == "main_menu" && shown(world, "main_menu_panel");
        std::string file = banner.check(in_menu && shown(world, "custom_banner") && !shown(world, "inst_bg"));
        if (file.empty()) file = interstitial.check(in_menu && shown(world, "inst_bg") && shown(world, "inst_timer"));
        return file;
    };
    hooks.finished = [&] { return interstitial.taken(); };
    const int status = run_windowed(world, options.window, std::cerr, hooks);
    if (status != 0) return status;
    if (!banner.taken() || !interstitial.taken()) {
        std::cerr << "level_screens: the cross-promotion banner or interstitial never showed\n";
        return 1;
    }
    return 0;
}

}  // namespace
