/*
 * Reads the shipped menu data once, when the scene is registered, and lays out the main menu in
 * code whenever the scene is built. One controller object carries main_menu_1, whose fields
 * receive references to finished panels; later builders read those fields, so the make_ calls
 * depend on their order. Buttons name their handler as a string and are bound to the object that
 * should receive it, often the controller. Creation order also decides what covers what, so the
 * pop-ups are made after the panels they dim.
 */
#include "content/main_menu_scene.h"

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ads/can_enable.h"
#include "ads/reward_video_interface.h"
#include "content/battle_panels.h"
#include "content/hud_pictures.h"
#include "content/island_backdrop.h"
#include "content/level_data.h"
#include "content/loading_screen.h"
#include "content/music_synth.h"
#include "content/shop_panels.h"
#include "content/sound_synth.h"
#include "content/store_links_config.h"
#include "content/cross_promotion_panels.h"
#include "content/weapon_panel.h"
#include "content/widget_builders.h"
#include "core/loading_text.h"
#include "core/show_values.h"
#include "core/star_activator.h"
#include "menus/AudioPause.h"
#include "menus/GameManager1.h"
#include "menus/Langauge_Changer_UI_Text.h"
#include "menus/Language_Changer_Manager.h"
#include "menus/LevelSelectionScroll.h"
#include "menus/levelSelection_Scroll.h"
#include "menus/Share.h"
#include "menus/ingame_music.h"
#include "menus/level_selection_locking.h"
#include "menus/main_menu_1.h"
#include "menus/menu_keys.h"
#include "menus/mission_sel_locking.h"
#include "menus/open_adv_games.h"
#include "menus/play_fx.h"
#include "menus/popup_scaling.h"
#include "menus/rate_us_check.h"
#include "menus/rate_us_panel.h"
#include "menus/sprite_switch.h"
#include "platform/media/audio_source.h"
#include "platform/services/localization.h"
#include "platform/services/right_to_left.h"
#include "platform/ui/scroll_view.h"
#include "weapon/weapon_selection.h"

namespace bc {

namespace {

const Colour locked_colour{0.36f, 0.38f, 0.42f, 1.0f};
const Colour next_colour{0.30f, 0.78f, 0.36f, 1.0f};
const Colour focus_colour{1.0f, 1.0f, 1.0f, 0.35f};
const Colour star_colour{1.0f, 0.84f, 0.20f, 1.0f};
const Colour dim_colour{0.0f, 0.0f, 0.0f, 0.55f};

constexpr int level_columns = 10;
constexpr float level_size = 150.0f;
constexpr float level_gap = 40.0f;

// The two ways the level list can bring the newest open level into view; one drives the list.
enum class LevelListScroller { by_positions, by_contact };
// By positions: it follows the grid's columns and hands over to the mouse wheel, while the list
// aimed by contact stops on the first column for every level past it.
constexpr LevelListScroller level_list_scroller = LevelListScroller::by_positions;

// The language files in language-number order, each with its name as its button shows it.
struct LanguageChoice {
    const char* file;
    const char* name;
};
// A language's place in this array is its number: select_language receives it, language_files is
// filled in the same order, and the terms in fill_terms use it as their key.
constexpr LanguageChoice language_choices[] = {{"french.xml", "Français"}, {"english.xml", "English"},
                                               {"spanish.xml", "Español"}, {"german.xml", "Deutsch"},
                                               {"turkish.xml", "Türkçe"},  {"arabic.xml", "العربية"}};
// Has to stay the index of english.xml above, since read_menu_data uses it to pick the file whose
// keys decide which labels are translated.
constexpr int english = 1;

// The localization package's terms: the rate button's two labels in every language.
void fill_terms(Localization& terms) {
    terms.terms["RATE US"] = {{0, "NOTEZ-NOUS"}, {1, "RATE US"}, {2, "VALÓRANOS"},
                              {3, "BEWERTE UNS"}, {4, "BİZİ DEĞERLENDİR"}, {5, "قيّمنا"}};
    terms.terms["MORE GAMES"] = {{0, "PLUS DE JEUX"}, {1, "MORE GAMES"}, {2, "MÁS JUEGOS"},
                                 {3, "MEHR SPIELE"}, {4, "DAHA FAZLA OYUN"}, {5, "المزيد من الألعاب"}};
}

// What the menu reads from the shipped data when the game starts.
struct MenuData {
    int levels_shipped = 0;
    StoreLinksConfig stores;
    std::vector<std::filesystem::path> language_files;
    // The keys of the English file: the labels the language table translates.
    std::set<std::string> translated_keys;
    CrossPromotionConfig promo;
};

// Handles the builder passes around while it lays out the scene.
struct MenuParts {
    World& world;
    Object& canvas;
    main_menu_1& menu;
    Object& controller;
};

// A panel starts hidden, the main panel included, so building the scene shows none of them until
// other code activates one.
Object& make_panel(World& world, std::string name, Rect rect, Object& parent, Colour colour = palette::panel) {
    Image& panel = add_widget<Image>(world, std::move(name), rect, &parent, colour);
    panel.object().set_active(false);
    return panel.object();
}

// A pop-up: a dimmed cover over the whole design space, which keeps taps off the panels under
// it, and on it the pop-up's box, which scales in when shown. The cover is the panel shown and
// hidden; the box holds the contents.
struct Popup {
    Object& panel;
    Object& box;
};

// The cover starts at (0, 0), so rect is in the same units as the canvas. A box at {340, 240, 600,
// 320} sits in the middle: 340 units remain at the left and right, 240 above and below.
Popup make_popup(World& world, const std::string& name, Rect rect, Object& parent) {
    Object& cover = make_panel(world, name, {0, 0, 1280, 800}, parent, dim_colour);
    Image& box = add_widget<Image>(world, name + "_box", rect, &cover, palette::popup);
    popup_scaling& scaling = box.object().add<popup_scaling>();
    scaling.initial_scale_factor = 0.6f;
    scaling.speed = 4.0f;
    return {cover, box.object()};
}

Image& add_icon(World& world, std::string name, Rect rect, Object& parent, std::shared_ptr<Picture> picture,
                Colour colour = palette::white) {
    Image& icon = add_widget<Image>(world, std::move(name), rect, &parent, colour);
    icon.picture = std::move(picture);
    // An icon often lies on a button, and a tap on it has to reach that button.
    icon.raycast_target = false;
    return icon;
}

// The camera over the island backdrop plays the interface's sounds.
void make_camera(World& world) {
    Object& eye = add_island_backdrop(world);
    eye.add<AudioSource>().play_on_awake = false;
    play_fx& fx = eye.add<play_fx>();
    fx.click_sound = game_sound(GameSound::click);
    fx.lock_sound = game_sound(GameSound::lock);
    eye.add<AudioPause>();
}

void make_music(World& world) {
    Object& player = world.create("menu_music");
    AudioSource& source = player.add<AudioSource>();
    source.clip = game_music(GameMusic::menu);
    source.loop = true;
    source.volume = 0.6f;
    source.play_on_awake = false;
    ingame_music& music = player.add<ingame_music>();
    music.clip1 = game_music(GameMusic::menu);
    music.clip2 = game_music(GameMusic::mission);
    player.add<AudioPause>().isMusic = true;
}

void make_main_panel(MenuParts& m) {
    // The rectangle covers just the middle column. Buttons beside it use positions outside it,
    // such as x = -400 to the left and x = 440 to the right.
    Object& panel = make_panel(m.world, "main_menu_panel", {440, 200, 400, 560}, m.canvas, palette::clear);
    const struct {
        const char* name;
        const char* caption;
        const char* handler;
    } buttons[] = {{"play_btn", "Play", "play_btn_presssed"},       {"settings_btn", "Settings", "setting_btn_pressed"},
                   {"languages_btn", "Language", "language_change"}, {"store_btn", "Shop", "open_store_panel"},
                   {"coins_btn", "Coins", "open_nec_panel"},         {"exit_btn", "Exit", "exit"}};
    float y = 0.0f;
    for (const auto& b : buttons) {
        add_button(m.world, b.name, {0, y, 400, 76}, &panel, b.caption, m.controller, b.handler);
        // 76 for the button and 16 for the gap, so the six rows start at 0, 92, 184, 276, 368 and
        // 460. The side buttons use the same numbers and have to be moved along with this step.
        y += 92.0f;
    }
    // Beside the main buttons: rate (or more games once the player declined), share, privacy.
    Button& rate = add_button(m.world, "rate_btn", {-400, 276, 300, 76}, &panel, "RATE US", m.controller,
                              "rate_us_btn_pressed");
    rate_us_check& check = rate.object().add<rate_us_check>();
    // The caption is found by position: add_button has to keep the label as the button's first
    // child, or rate_us_check gets the wrong object to write to.
    check.text = rate.object().transform().child(0)->get<Text>()->ref<Text>();
    add_button(m.world, "share_btn", {-400, 368, 300, 76}, &panel, "Share", m.controller, "share_game");
    add_button(m.world, "privacy_btn", {-400, 460, 300, 76}, &panel, "Privacy", m.controller, "privacy_btn");
    m.menu.main_menu_panel = panel.ref();
}

// The battle button beside the main buttons starts the matchmaking show.
void make_battle(MenuParts& m, Object& header) {
    // Both references are used without a test, so make_main_panel and make_weapon_panel have to
    // run first.
    Object& main_panel = *m.menu.main_menu_panel.get();
    Object& battle = add_battle_panels(m.world, m.canvas, main_panel, header, *m.menu.Weapon_Selection.get());
    // Bound to the object that add_battle_panels returns, not to the controller. The position
    // fills the row above the rate button in the left column.
    add_button(m.world, "battle_btn", {-400, 184, 300, 76}, &main_panel, "Battle", battle, "battle_btn_presssed");
}

// A switch: the button carries the two icons and shows the one for the stored state.
void add_switch(MenuParts& m, Object& panel, const char* name, const char* caption, float y, const char* handler,
                bool music) {
    add_label(m.world, std::string(name) + "_caption", {60, y, 260, 90}, &panel, caption, 34, TextAnchor::MiddleLeft);
    Button& button = add_widget<Button>(m.world, name, {340, y, 110, 90}, &panel, palette::button);
    button.bind(m.controller, handler, button.object().ref());
    sprite_switch& flip = button.object().add<sprite_switch>();
    flip.shows_music = music;
    flip.image_1 = make_speaker_picture(false);
    // Starts on image_1 and is centred: (110 - 64) / 2 = 23 across and (90 - 64) / 2 = 13 down.
    // sprite_switch gets the image itself, so both pictures share one widget.
    Image& icon = add_icon(m.world, "icon", {23, 13, 64, 64}, button.object(), flip.image_1);
    flip.image_2 = make_speaker_picture(true);
    flip.image_com = icon.ref<Image>();
}

void make_settings_panel(MenuParts& m) {
    Object& panel = make_panel(m.world, "setting_menu_panel", {390, 190, 500, 520}, m.canvas);
    add_label(m.world, "settings_title", {0, 20, 500, 70}, &panel, "Settings", 44);
    add_switch(m, panel, "music_btn", "Music", 120, "music_clicked", true);
    add_switch(m, panel, "sound_btn", "Sound", 240, "sound_clicked", false);
    add_button(m.world, "settings_back_btn", {40, 400, 200, 76}, &panel, "Back", m.controller, "back_of_setting_pressed");
    add_button(m.world, "settings_exit_btn", {260, 400, 200, 76}, &panel, "Exit", m.controller, "exit_rate");
    m.menu.setting_menu_panel = panel.ref();
}

void make_mission_panel(MenuParts& m) {
    Object& panel = make_panel(m.world, "mission_selection_panel", {40, 150, 1200, 560}, m.canvas);
    add_label(m.world, "missions_title", {0, 16, 1200, 70}, &panel, "Choose a mission", 44);
    add_icon(m.world, "missions_star_icon", {1010, 27, 48, 48}, panel, make_star_picture(48), star_colour);
    Text& stars = add_label(m.world, "missions_stars", {1070, 16, 110, 70}, &panel, "", 32, TextAnchor::MiddleLeft);
    show_values& total = stars.object().add<show_values>();
    total.type = show_values::value_type::stars;
    total.text = stars.ref<Text>();
    mission_sel_locking& locks = panel.add<mission_sel_locking>();
    // Captions only: changing the number here does not change when a mission opens.
    const char* const needs[] = {"", "190 stars to open", ""};
    // Each mission is a pair of buttons in the same rectangle, one open and one locked.
    // mission_sel_locking receives both lists in the same order, so index i names one mission in
    // both.
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        const Rect rect{60.0f + 380.0f * static_cast<float>(i), 120, 320, 300};
        const std::string caption = "Mission " + std::to_string(i + 1);
        // The handler receives the index from 0, while the caption counts from 1: "Mission 2"
        // sends 1.
        Button& open = add_button(m.world, "mission_" + n, rect, &panel, caption, m.controller, "mission_btn_pressed", i);
        Button& locked = add_widget<Button>(m.world, "mission_" + n + "_locked", rect, &panel, locked_colour);
        // A locked card still takes taps, but they go to the lock sound instead of opening the
        // mission.
        locked.bind(m.controller, "play_locked_sound");
        add_label(m.world, "caption", {0, 20, rect.w, 60}, &locked.object(), caption, 30);
        add_icon(m.world, "lock", {rect.w / 2 - 48, 100, 96, 96}, locked.object(), make_lock_picture(96));
        add_label(m.world, "needs", {0, 220, rect.w, 50}, &locked.object(), needs[i], 24);
        locked.object().set_active(false);
        locks.mission_unlocked.push_back(open.object().ref());
        locks.mission_locked.push_back(locked.object().ref());
    }
    add_button(m.world, "missions_back_btn", {40, 460, 200, 76}, &panel, "Back", m.controller, "back_of_mission_pressed");
    m.menu.mission_selection_panel = panel.ref();
}

// Button j of the list: its open look (number, stars, the next-level mark) and its locked look.
void add_level_slot(MenuParts& m, Object& list, level_selection_locking& locks, int j) {
    // j counts from 1, so 1 is subtracted before dividing: button 10 lands in column 9 of row 0,
    // and button 11 in column 0 of row 1.
    const int column = (j - 1) % level_columns;
    const int row = (j - 1) / level_columns;
    // Columns are 190 apart and rows 170. Button 11 is at (20, 180), and a third row would end at
    // 500, inside the 520 high list.
    const Rect rect{20.0f + static_cast<float>(column) * (level_size + level_gap),
                    10.0f + static_cast<float>(row) * (level_size + 20.0f), level_size, level_size};
    const std::string n = std::to_string(j);

    Button& open = add_widget<Button>(m.world, "level_" + n, rect, &list, palette::button);
    open.bind(m.controller, "level_btn_pressed", j);
    add_label(m.world, "caption", {0, 8, level_size, 80}, &open.object(), n, 52);
    star_activator& stars = open.object().add<star_activator>();
    for (int s = 0; s < 3; ++s) {
        Image& star = add_icon(m.world, "star_" + std::to_string(s + 1), {12.0f + 44.0f * static_cast<float>(s), 92, 40, 40},
                               open.object(), make_star_picture(40), star_colour);
        stars.stars.push_back(star.object().ref());
    }
    // A child of the open button, so it disappears with it. The strip is 12 high and starts 6
    // above the button, which lays it across the top edge, and it sticks out by 6 at the left and
    // right.
    Image& next = add_widget<Image>(m.world, "level_" + n + "_next", {-6, -6, level_size + 12, 12}, &open.object(), next_colour);
    next.raycast_target = false;
    next.object().set_active(false);

    Button& locked = add_widget<Button>(m.world, "level_" + n + "_locked", rect, &list, locked_colour);
    locked.bind(m.controller, "play_locked_sound");
    add_label(m.world, "caption", {0, 4, level_size, 50}, &locked.object(), n, 30);
    add_icon(m.world, "lock", {level_size / 2 - 36, 60, 72, 72}, locked.object(), make_lock_picture(72));

    // The three lists grow together, one entry per slot, so they share an index. It equals j only
    // if slots are added in rising order from 1, after the empty element 0.
    locks.unlocked_levels.push_back(open.object().ref());
    locks.locked_levels.push_back(locked.object().ref());
    locks.next_level_marks.push_back(next.object().ref());
}

void make_level_panel(MenuParts& m, int levels_shipped) {
    Object& panel = make_panel(m.world, "level_selection_panel", {20, 130, 1240, 640}, m.canvas);
    add_label(m.world, "levels_title", {0, 10, 1240, 70}, &panel, "Choose a level", 44);
    level_selection_locking& locks = panel.add<level_selection_locking>();
    locks.levels_shipped = levels_shipped;
    // Element 0 is not used: button j sits at index j.
    locks.unlocked_levels.emplace_back();
    locks.locked_levels.emplace_back();
    locks.next_level_marks.emplace_back();

    ScrollView& list = add_widget<ScrollView>(m.world, "level_list", {20, 90, 1200, 520}, &panel, palette::clear);
    list.vertical = false;
    // 40 + 10 * 190 = 1940 wide against a view of 1200, which leaves 740 to scroll. The height
    // equals the view's.
    list.content_size = {40.0f + level_columns * (level_size + level_gap), 520.0f};
    for (int j = 1; j <= main_menu_1::levels_in_mission; ++j) add_level_slot(m, list.object(), locks, j);

    // The newest open level is brought to the middle of the view.
    const Rect view = list.rect;
    // The mark belongs to the panel, not the list, so it stays still while the list scrolls. Its x
    // is the left edge a centred button would have: 20 + (1200 - 150) / 2 = 545, so a button there
    // spans 545 to 695 around the view's middle at 620.
    Image& mark = add_widget<Image>(m.world, "level_list_mark", {view.x + (view.w - level_size) / 2, view.y, 10, 10},
                                    &panel, palette::clear);
    mark.raycast_target = false;
    LevelSelectionScroll& scroll = list.object().add<LevelSelectionScroll>();
    scroll.Com1 = mark.object().ref();
    scroll.panel = list.ref<ScrollView>();
    scroll.level_buttons = locks.ref<level_selection_locking>();
    list.bind_drag_begin(list.object(), "StartDrag");

    Image& middle = add_widget<Image>(m.world, "level_list_middle",
                                      {view.x + view.w / 2 - 5, view.y + view.h / 2 - 5, 10, 10}, &panel, palette::clear);
    middle.raycast_target = false;
    levelSelection_Scroll& by_contact = list.object().add<levelSelection_Scroll>();
    by_contact.mid_coll = middle.object().ref();
    by_contact.unlocked = locks.unlocked_levels;
    by_contact.panel = list.ref<ScrollView>();
    // Starts at 1 to leave out the unused first element, so this list is shifted by one: bttn[0]
    // is the button of level 1. The slots have to exist by now.
    for (std::size_t j = 1; j < locks.unlocked_levels.size(); ++j) by_contact.bttn.push_back(locks.unlocked_levels[j]);
    list.bind_drag_end(list.object(), "EndDrag");
    // Both scrollers are attached, but the two tests compare one constant with different values,
    // so exactly one is enabled.
    scroll.set_enabled(level_list_scroller == LevelListScroller::by_positions);
    by_contact.set_enabled(level_list_scroller == LevelListScroller::by_contact);

    // The negative y lifts the button above the panel: with the panel's top at 130 it sits from 34
    // to 110 on the canvas.
    add_button(m.world, "levels_back_btn", {20, -96, 200, 76}, &panel, "Back", m.controller,
               "back_of_level_selection_pressed");
    m.menu.level_selection_panel = panel.ref();
}

// The rifles turn in front of the menu camera, so the panel itself is see-through.
void make_weapon_panel(MenuParts& m) {
    Object& panel = make_panel(m.world, "Weapon_Selection", {40, 150, 1200, 560}, m.canvas, palette::clear);
    add_label(m.world, "weapons_title", {0, 0, 1200, 70}, &panel, "Your rifle", 44);
    weapon_selection& selection = fill_weapon_panel(m.world, panel);
    // These references are taken as they are now, so the main and level panels have to be built
    // earlier. store_panel cannot be set yet; make_shop_panels does it.
    selection.main_menu_panel = m.menu.main_menu_panel;
    selection.level_sel_panel = m.menu.level_selection_panel;
    // The buttons of this panel are bound to the panel itself, because weapon_selection sits on
    // it.
    add_button(m.world, "weapons_back_btn", {40, 460, 200, 76}, &panel, "Back", panel, "back_pressed");
    add_button(m.world, "weapons_rate_btn", {500, 460, 200, 76}, &panel, "Rate us", panel, "rate_us_pressed");
    add_button(m.world, "weapons_next_btn", {960, 460, 200, 76}, &panel, "Next", panel, "next_pressed");
    m.menu.Weapon_Selection = panel.ref();
}

// The shop from the main menu and the shop on the way to play share the coin packs above them.
void make_shop_panels(MenuParts& m, Object& loading) {
    // Created before the coin packs, so shop panels added under it later still lie below the
    // packs.
    Object& shops = m.world.create("shops", &m.canvas);
    Object& packs = add_coin_pack_panel(m.world, m.canvas);
    m.menu.store_panel = add_shop_panel(m.world, "store_panel", shops, packs, loading.ref(), m.menu.Weapon_Selection).ref();
    m.menu.store_panel_play =
        add_shop_panel(m.world, "store_panel_play", shops, packs, loading.ref(), m.menu.Weapon_Selection).ref();
    m.menu.nec_panel = packs.ref();
    // Completes the link that make_weapon_panel had to leave open: the rifle panel gets the shop
    // on the way to play, not the one from the main menu.
    if (Object* weapons = m.menu.Weapon_Selection.get()) {
        weapons->get<weapon_selection>()->store_panel = m.menu.store_panel_play;
    }
}

// One button for each language: the choice is stored and loaded first, then the menu goes back to its
// main panel, whose labels show the new language as they are shown again.
void make_language_panel(MenuParts& m, Object& manager) {
    Object& panel = make_panel(m.world, "languages_panel", {340, 180, 600, 460}, m.canvas);
    add_label(m.world, "languages_title", {0, 20, 600, 70}, &panel, "Language", 44);
    for (int n = 0; n < static_cast<int>(std::size(language_choices)); ++n) {
        const std::string name = language_choices[n].name;
        const Rect rect{40.0f + static_cast<float>(n % 2) * 280.0f, 120.0f + static_cast<float>(n / 2) * 100.0f, 240, 80};
        // Arabic letters join and run from right to left, so the name is shaped before it becomes
        // a caption. The last argument is the language number.
        Button& button = add_button(m.world, "language_" + std::to_string(n) + "_btn", rect, &panel,
                                    shape_right_to_left(name), manager, "select_language", n);
        // A second handler on the same button; it has to be bound after select_language, which
        // add_button has bound already.
        button.bind(m.controller, "language_has_been_changed");
    }
    m.menu.languages_panel = panel.ref();
}

void make_rate_panels(MenuParts& m) {
    Popup question = make_popup(m.world, "want_to_rate", {340, 240, 600, 320}, m.canvas);
    add_label(m.world, "want_to_rate_text", {30, 20, 540, 150}, &question.box,
              "Enjoying Brindlecrest? Would you rate it?", 34);
    add_button(m.world, "rate_yes_btn", {80, 200, 200, 76}, &question.box, "Yes", m.controller, "yes_or_no", 1);
    add_button(m.world, "rate_no_btn", {320, 200, 200, 76}, &question.box, "No", m.controller, "yes_or_no", 0);
    // The menu gets the cover, not the box, so hiding it removes both.
    m.menu.want_to_rate = question.panel.ref();

    Popup rating = make_popup(m.world, "rate_us_panel", {340, 220, 600, 360}, m.canvas);
    add_label(m.world, "rate_us_text", {30, 20, 540, 130}, &rating.box, "Thank you for playing!", 36);
    rating.panel.add<rate_us_panel>();
    add_button(m.world, "rate_now_btn", {30, 170, 540, 60}, &rating.box, "Rate", rating.panel, "rate_us_pressed");
    add_button(m.world, "rate_back_btn", {80, 250, 200, 76}, &rating.box, "Back", m.controller, "escape_pressed");
    add_button(m.world, "rate_quit_btn", {320, 250, 200, 76}, &rating.box, "Quit", rating.panel,
               "close_main_menu_pressed");
    m.menu.rate_us_panel = rating.panel.ref();
}

// Beside the main buttons: ad removal, gone once bought, and after the release date a free-coins
// video (on phones only while a video is ready) paying a random 0 to 9 coins on its own pop-up.
void make_ad_offers(MenuParts& m) {
    Object& main_panel = *m.menu.main_menu_panel.get();
    add_button(m.world, "no_ads_btn", {440, 0, 300, 76}, &main_panel, "No ads", m.controller, "remove_ads")
        .object()
        .add<can_enable>()
        .is_remove_button = true;
    // The holder carries can_enable and the button inside it carries reward_video_interface, so
    // each has its own object to switch, and the offer shows only while both objects are active.
    Object& holder = m.world.create("free_coins_offer", &main_panel);
    holder.add<can_enable>();
    // Made without add_button because the handler's target is the button's own object, which does
    // not exist until this line has run. The caption is therefore added separately.
    Button& offer = add_widget<Button>(m.world, "free_coins_btn", {440, 92, 300, 76}, &holder, palette::button);
    offer.bind(offer.object(), "double_coins_pressed");
    add_label(m.world, "caption", {0, 0, 300, 76}, &offer.object(), "Free coins", 30);
    reward_video_interface& video = offer.object().add<reward_video_interface>();
    video.is_any_panel_to_enable = true;
    video.random_coins_or_not = true;

    Popup reward = make_popup(m.world, "reward_panel", {390, 250, 500, 300}, m.canvas);
    add_label(m.world, "reward_title", {0, 20, 500, 60}, &reward.box, "Free coins", 40);
    video.coins_text = add_label(m.world, "reward_coins", {0, 90, 500, 80}, &reward.box, "0", 56).ref<Text>();
    add_button(m.world, "reward_close_btn", {170, 200, 160, 64}, &reward.box, "OK", offer.object(), "panel_close_button");
    video.panel_to_enable_for_reward = reward.panel.ref();
}

// The language table, kept from the first visit of the menu for the whole run.
Object& make_language_manager(World& world, const MenuData& data) {
    fill_terms(world.system<Localization>());
    Object& manager = world.create("language_manager");
    Language_Changer_Manager& table = manager.add<Language_Changer_Manager>();
    table.languageFiles = data.language_files;
    // On a later visit instance is already set, and its object is returned so that the language
    // buttons talk to the table that was kept and not to the object just made. The new object is
    // the fallback when there is no instance.
    return Language_Changer_Manager::instance ? Language_Changer_Manager::instance->object() : manager;
}

void make_links(World& world, const StoreLinksConfig& c) {
    Object& holder = world.create("links");
    links& l = holder.add<links>();
    l.plate_form = c.plate_form;
    l.android_app_link = c.android_app_link;
    l.android_more_games = c.android_more_games;
    l.amazon_app_link = c.amazon_app_link;
    l.amazon_more_games = c.amazon_more_games;
    l.ios_rate_app = c.ios_rate_app;
    l.ios_more_app = c.ios_more_app;
    l.ios_app_address = c.ios_app_address;
    l.publisher_page = c.publisher_page;
    l.privacy_page = c.privacy_page;
    l.store_schemes = c.store_schemes;
    open_adv_games& games = holder.add<open_adv_games>();
    games.android_details_address = c.android_details_address;
    games.ios_app_address = c.ios_app_address;
}

// The share notice sits under the title, over the panels.
void make_share(World& world, Object& canvas) {
    Text& notice = add_label(world, "share_notice", {190, 140, 900, 50}, &canvas, "", 28);
    notice.object().set_active(false);
    // Share sits on a root of its own, so hiding the notice does not deactivate it.
    world.create("share").add<Share>().notice = notice.ref<Text>();
}

// A label is picked by its current text: one reading "Settings" gets the component if the English
// file has exactly that key. Labels that already carry the component are skipped, so none gets a
// second one.
void translate_labels(World& world, const std::set<std::string>& keys) {
    for (const auto& o : world.objects()) {
        const Text* label = o->get<Text>();
        if (label && keys.count(label->text) && !o->get<Langauge_Changer_UI_Text>()) o->add<Langauge_Changer_UI_Text>();
    }
}

void build_main_menu(World& world, const MenuData& data) {
    const int levels_shipped = data.levels_shipped;
    // Made first, because the language panel binds its buttons to this object, which may be the
    // one kept from an earlier visit.
    Object& manager = make_language_manager(world, data);
    make_links(world, data.stores);
    Object& controller = world.create("main_menu");
    controller.add<GameManager1>();
    main_menu_1& menu = controller.add<main_menu_1>();
    menu.levels_shipped = levels_shipped;
    make_camera(world);
    make_music(world);

    Object& canvas = add_widget<Image>(world, "canvas", {0, 0, 1280, 800}, nullptr, palette::clear).object();
    // The canvas spans the whole design space and is clear, so it must not catch taps meant for
    // other widgets.
    canvas.get<Image>()->raycast_target = false;
    Text& title = add_label(world, "title", {290, 40, 700, 100}, &canvas, "Brindlecrest", 72);
    add_coin_display(world, add_right_edge_layer(world));
    MenuParts parts{world, canvas, menu, controller};
    // From here the order follows the fields of main_menu_1: the rifle panel takes the main and
    // level panels, the battle panels need the main and rifle panels, and the shops are linked to
    // the rifle panel.
    make_main_panel(parts);
    make_settings_panel(parts);
    make_mission_panel(parts);
    make_level_panel(parts, levels_shipped);
    make_weapon_panel(parts);
    make_battle(parts, title.object());
    make_language_panel(parts, manager);
    add_menu_icon_placements(world, *menu.main_menu_panel.get(), data.promo);
    // Under the pop-ups, which cover it as they cover the panels.
    add_cross_promotion_banner(world, canvas, data.promo);
    // A root made after the canvas, so it lies over every panel.
    Object& loading = add_loading_screen(world);
    // The shops take a reference to the loading screen, so it is made first; they are placed on
    // the canvas and stay below it.
    make_shop_panels(parts, loading);
    make_rate_panels(parts);
    make_ad_offers(parts);
    make_share(world, canvas);
    add_cross_promotion_interstitial(world, data.promo);

    // A root made after the loading screen, hidden and without size until menu_keys uses it. It
    // ignores taps, so the widget it frames can still be pressed.
    Image& frame = add_widget<Image>(world, "focus_frame", {0, 0, 0, 0}, nullptr, focus_colour);
    frame.raycast_target = false;
    frame.object().set_active(false);
    menu_keys& keys = controller.add<menu_keys>();
    keys.back_target = controller.ref();
    keys.blocking_screen = loading.ref();
    keys.focus_frame = frame.ref<Image>();
    add_progress_notice(world);
    // Has to come last: it looks through the objects that exist now, and a label made afterwards
    // would stay untranslated.
    translate_labels(world, data.translated_keys);
}

MenuData read_menu_data(const LevelData& levels) {
    MenuData data;
    data.levels_shipped = static_cast<int>(levels.levels.size());
    const std::filesystem::path stores = default_store_links_file();
    data.stores = load_store_links(stores);
    data.promo = load_cross_promotion(default_cross_promotion_file());
    for (const LanguageChoice& choice : language_choices) {
        data.language_files.push_back(stores.parent_path() / "languages" / choice.file);
    }
    // Of the language files just the English one is read here, for its keys. A problem in it is
    // thrown during registration, so it surfaces before the menu is built; the other paths are
    // merely stored.
    const LanguageFile own = Language_Changer_Manager::read_file(data.language_files[english], english);
    if (!own.problem.empty()) throw StoreLinksError(own.problem);
    for (const auto& [key, text] : own.texts) data.translated_keys.insert(key);
    return data;
}

}  // namespace

void register_main_menu_scene(World& world, const LevelData& levels) {
    // The capture runs read_menu_data once, during registration, and keeps the result, so later
    // builds reuse it and levels need not outlive this call.
    world.scenes().add("main_menu", 2, [data = read_menu_data(levels)](World& w) { build_main_menu(w, data); });
}

}  // namespace bc
