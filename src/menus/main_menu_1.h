#pragma once

#include <string>

#include "platform/engine/world.h"

namespace bc {

class SettingsStore;

// The menu scene's controller: switches between its panels, keeps the music and sound
// switches, runs the exit and rate questions and hands the chosen level to the mission scene.
class main_menu_1 : public Behaviour {
    BC_BEHAVIOUR(main_menu_1, Behaviour)

public:
    // The mission (group of levels) chosen last.
    static inline int mission_no = 0;
    static constexpr int levels_in_mission = 30;

    bool isMusicMute = false;
    bool isSoundMute = false;

    ObjectRef level_selection_panel;
    ObjectRef setting_menu_panel;
    ObjectRef main_menu_panel;
    ObjectRef mission_selection_panel;
    ObjectRef Weapon_Selection;
    ObjectRef rate_us_panel;
    ObjectRef languages_panel;
    ObjectRef store_panel;
    ObjectRef store_panel_play;
    ObjectRef nec_panel;
    ObjectRef want_to_rate;

    int level_no = 0;
    int levels_unlocked = 1;
    // How many levels the game ships; a higher level number is never started.
    int levels_shipped = 0;
    ObjectRef ads_obj;
    bool once = false;

    void play_btn_presssed();
    void setting_btn_pressed();
    void back_of_setting_pressed();
    void mission_btn_pressed(int mission_no1);
    void back_of_mission_pressed();
    void level_btn_pressed(int level_no_pressed);
    void back_of_level_selection_pressed();
    void back_of_weapon_selection_pressed();
    void music_clicked(Object* button_clicked);
    void sound_clicked(Object* sound_btnClicked);
    void exit();
    void exit_rate();
    void yes_or_no(int temp);
    void rate_us_btn_pressed();
    void more_game_pressed();
    void privacy_btn();
    void share_game();
    void close_main_menu_pressed();
    void open_store_panel();
    void open_store_panel_play();
    void open_nec_panel();
    void remove_ads();
    void language_change();
    void language_has_been_changed();
    void play_locked_sound();
    void set_player_prefs();
    // The ad routines, one behaviour with the mission's (ad_policy); the menu passes no network.
    void show_ad_with_date_checker(std::string ad_is);
    void show_ad_without_date_checker(std::string ad_is);
    void Show_Banner();
    void Hide_Banner();
    // Escape: closes the topmost panel and goes back to the one before it.
    void escape_pressed();

    // "levels_unlocked" as the menu opens levels by it: at least 1.
    static int first_open_levels(const SettingsStore& store);

    void awake() override;
    void on_enable() override;

private:
    SettingsStore& store() const;
    void click();
    void quit();
    void open_store(const ObjectRef& panel);
    void choose_first_panel();

    bool enabled_once_ = false;
};
BC_MESSAGES(main_menu_1, BC_HANDLER(main_menu_1, play_btn_presssed), BC_HANDLER(main_menu_1, setting_btn_pressed),
            BC_HANDLER(main_menu_1, back_of_setting_pressed), BC_HANDLER(main_menu_1, mission_btn_pressed),
            BC_HANDLER(main_menu_1, back_of_mission_pressed), BC_HANDLER(main_menu_1, level_btn_pressed),
            BC_HANDLER(main_menu_1, back_of_level_selection_pressed),
            BC_HANDLER(main_menu_1, back_of_weapon_selection_pressed), BC_HANDLER(main_menu_1, music_clicked),
            BC_HANDLER(main_menu_1, sound_clicked), BC_HANDLER(main_menu_1, exit), BC_HANDLER(main_menu_1, exit_rate),
            BC_HANDLER(main_menu_1, yes_or_no), BC_HANDLER(main_menu_1, close_main_menu_pressed),
            BC_HANDLER(main_menu_1, rate_us_btn_pressed), BC_HANDLER(main_menu_1, more_game_pressed),
            BC_HANDLER(main_menu_1, privacy_btn), BC_HANDLER(main_menu_1, share_game),
            BC_HANDLER(main_menu_1, open_store_panel), BC_HANDLER(main_menu_1, open_store_panel_play),
            BC_HANDLER(main_menu_1, open_nec_panel), BC_HANDLER(main_menu_1, remove_ads),
            BC_HANDLER(main_menu_1, language_change), BC_HANDLER(main_menu_1, language_has_been_changed),
            BC_HANDLER(main_menu_1, play_locked_sound), BC_HANDLER(main_menu_1, set_player_prefs),
            BC_HANDLER(main_menu_1, escape_pressed), BC_HANDLER(main_menu_1, show_ad_with_date_checker),
            BC_HANDLER(main_menu_1, show_ad_without_date_checker), BC_HANDLER(main_menu_1, Show_Banner),
            BC_HANDLER(main_menu_1, Hide_Banner))

}  // namespace bc
