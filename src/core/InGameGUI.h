#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/array_start_pos.h"
#include "core/clock_display.h"
#include "core/GameManager.h"
#include "platform/engine/world.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bc {

class SettingsStore;

// The mission's referee and heads-up display: score, bullets, bonus bullets, good shots and
// health, the clock, win and loss, the battle's rounds, and at the end the coins, the next
// level, the level rewards and the result panels.
class InGameGUI : public Behaviour {
    BC_BEHAVIOUR(InGameGUI, Behaviour)

public:
    // Battle round counter shared with the opponent: odd = the player's turn, even = the opponent's.
    static inline int remain_round = 0;
    // Set by the opponent when it fires its shot.
    static inline bool is_opponent_round = false;
    // Cleared whenever the player's look control comes back on.
    static inline bool is_player_shoot = false;

    // -1 waiting for the start tap, 0 playing, 1 paused, 2 ended.
    int Mode = 0;
    int gameMode = 0;
    int level_no = 0;
    int total_score_req = 0;
    int current_score = 0;
    int total_bullets = 0;
    int bullet_remaining = 0;
    int add_bullets = 0;
    int req_add_bullets = 0;
    int see_more_than_this = 0;
    int current_more_than = 0;
    int req_more_than = 0;
    // The level's time at the start; the clock's time left once a mission is won.
    float time_remain = 0.0f;
    int player_health = 100;
    int shield_value = 0;
    // Rockets of the player's launcher at the mission's start (the wave spawner sets it).
    int total_level_rockets = 0;
    int total_air_strikes = 0;
    int total_medic_packs = 0;
    int total_shields = 0;
    // Rockets left in the player's launcher.
    int rocket_remaining = 0;
    // The screen centre lies over an enemy: the cross-hair is drawn red.
    bool red_cross_hair = false;
    int total_coins = 0;
    bool is_game_ended = false;
    bool game_status = false;
    // "levels_unlocked" as it stood when this mission's win was stored, before the win raised it.
    std::optional<int> levels_unlocked_before_win;

    Ref<GameManager> manager_script;
    Ref<array_start_pos> env_meta_script;
    ObjectRef store_controller;   // tag "store_item_controller"
    ObjectRef ai_manager_script;  // the opponent's turn manager, tag "AI_Manager"
    ObjectRef ads_obj;
    // The loading screen the ways out of the mission go through.
    ObjectRef loading_screen;

    int total_round = 0;
    int playerRoundScore = 0;
    int aiRoundScore = 0;
    int current_gun = 1;
    int temp_oppnent_gun = 1;
    float time_to_check_internet = 0.0f;
    // What each battle turn scored, in turn order (the player's turns are the odd ones); a
    // turn without a scored shot counts 0.
    std::vector<int> turn_scores;

    Ref<Text> score_reqscore_text;
    Ref<Text> add_bullets_text;
    Ref<Text> remain_bullets_text;
    Ref<Text> time_remain_text;
    Ref<Text> health_value_count;
    Ref<Text> air_strike_count;
    Ref<Text> medi_kit_count;
    // The medic kits left, on the battle's medic kit button.
    Ref<Text> medic_kit_ai_count;
    Ref<Text> battle_time_text;
    Ref<Text> player_name_text;
    Ref<Text> oppnent_name_text;
    Ref<Text> battle_player_name;
    Ref<Text> battle_oppnent_name;
    Ref<Text> player_score_text;
    Ref<Text> oppnent_score_text;
    Ref<Text> round1_score_text;
    Ref<Text> round2_score_text;
    Ref<Text> battle_player_score;
    Ref<Text> battle_oppnent_score;
    Ref<Text> pop_up_lost_or_win_text;
    Ref<Text> item_1_reward;
    Ref<Text> item_2_reward;
    Ref<Image> player_image;
    Ref<Image> oppnent_image;
    Ref<Image> battle_player_image;
    Ref<Image> battle_oppnent_image;

    ObjectRef score_text_obj;
    ObjectRef time_add_text_obj;
    ObjectRef bullet_add_text_obj;
    ObjectRef shoot_btn;
    ObjectRef ingame_penel;
    ObjectRef pause_panel;
    ObjectRef level_success_panel;
    ObjectRef level_fail_panel;
    ObjectRef reward_panel;
    ObjectRef battle_end_panel;
    ObjectRef pop_up_lost_or_win;
    ObjectRef player_round_panel;
    ObjectRef oppnent_round_panel;
    ObjectRef battle_disconnection_panel;
    ObjectRef turn_missed_panel;
    ObjectRef medic_kit_btn_ai;
    ObjectRef battle_panel;
    ObjectRef battle_win_text;
    ObjectRef battle_lost_text;
    ObjectRef battle_draw_text;
    ObjectRef medic_kit_btn;
    // The battle's leave confirmation.
    ObjectRef battle_leave_panel;
    // The cross-hair shown while not zoomed, tinted red over an enemy.
    Ref<Image> cross_hair;
    // What is shown only while the mission is played (the in-mission panel, the scope and the
    // cross-hair); hidden for good at the end, so nothing can show them over the results.
    ObjectRef play_layer;

    // The panels of the mission's ways on: the shop and the coin packs, the rate question and
    // the rating panel, the share offer and its coin pop-up.
    ObjectRef store_panel;
    ObjectRef nec_panel;
    ObjectRef rate_us_check;
    ObjectRef rate_us_panel;
    ObjectRef share_us_panel;
    ObjectRef share_added_coins;
    Ref<Text> game_end_total_coins;
    // The pop-up confirming the coins doubled by a rewarded video, and its number.
    ObjectRef doubled_panel;
    Ref<Text> double_coins_text;
    // The object with the scene's sharing component, when the scene has one.
    ObjectRef share_obj;
    // The rate-or-more-games button, when the scene has one; told when the player declines.
    ObjectRef rate_button;
    // The failure panel's line saying why the mission was lost.
    Ref<Text> fail_reason_text;

    // Why a mission was lost, as the failure panel says it.
    enum class LossReason { none, time, bullets, targets, killed };
    LossReason loss_reason = LossReason::none;
    static const char* loss_reason_text(LossReason reason);

    void add_score(int score_to_add);
    // A win or a loss (the clock's run-out among them) has been reported, whether or not its
    // end has come yet: the fire button and the clock stop, and the mission no longer pauses.
    bool outcome_decided() const;
    // A battle turn whose shot has been fired, or that has run out: the player's clock stands
    // still until the next turn starts.
    bool battle_turn_over() const;
    void bullet_shooted();
    // Early loss when no target is left.
    void check_targets_remain();
    void check_again_remaining_targets();
    // Health from the overall damage taken; a negative damage is armour above full health.
    void health_changes(int overall_damage);
    void update_time_gui(float time);
    void game_is_ended(bool status);
    void battle_is_ended(bool status);
    // The next battle round, or the battle's end after the last one.
    void check_Battle_game_condition();
    void set_items_gui_values(int air_strike_value, int medic_pack_value, int shield_count_value);
    void refresh_values();
    void set_red_cross_hair(bool over_enemy);
    // The in-mission panel's item buttons: use an air strike or a medic kit, or, with none
    // left, open the shop over the in-mission panel.
    void air_strike_pressed();
    void medi_kit_pressed();
    void retry();
    // The pause panel over a running mission, and back to play.
    void paused_btn_pressed();
    void resume_pressed();
    // The results and pause panels' ways on: play the level again, or back to the menu.
    void restart_btn_pressed();
    void home_btn_pressed();
    void reward_okay_pressed();
    // The next level: straight on to the mission or through the menu (see next_level_scene).
    void next_button_pressed();
    // The scene the next button goes to for the new level `level`, with the menu's return
    // flag: `draw` is a random integer in [0, 2] used for the levels without a fixed route.
    struct NextLevelRoute {
        std::string scene;
        bool open_level_selection = false;
    };
    static NextLevelRoute next_level_route(int level, int draw);
    // A level the game does not ship goes to the menu's level selection rather than into a
    // mission that could only play another level.
    static NextLevelRoute next_level_route(int level, int draw, bool shipped);
    // The failure panel's shop, returning to the failure panel.
    void buy_button_pressed();
    // The player's death on an island (the player-damage controller reports it).
    void player_dead();
    // The rating prompt after a won mission or a battle, and the answer to the rate question.
    void oprn_rate_check();
    void yes_or_no(int temp);
    void rate_us_pressed();
    // The share offer: share for the bonus, share without one, or close.
    void share_game();
    void share_add_coins();
    void simple_share();
    void share_close_btn();
    void ok_pressed_share_added_coins();
    void open_nec_panel();
    void remove_ads();
    // The mission's coins paid a second time for a watched rewarded video, once a mission.
    void reward_video_add_coins();
    void ok_pressed_doubled();
    // The ad routines, one behaviour with the menu's (ad_policy); the mission passes no network.
    void show_ad_with_date_checker(std::string ad_is);
    void show_ad_without_date_checker(std::string ad_is);
    void Show_Banner();
    void Hide_Banner();
    // The cross-promotion interstitial, at every second mission start.
    void Show_Custom_Interstitial();
    // Escape closes the top pop-up (the desktop controls pause and resume with it).
    void escape_pressed();
    // The in-mission shop's play button: the level again at once.
    void start_play();
    // The battle's ways out: the Leave button asks first, and the answer keeps playing or
    // leaves for the menu; the end panel plays another battle.
    void battle_Leave_btn_pressed();
    void keep_playing_btn_pressed();
    void leave_btn_pressed();
    void battle_play_again();
    // The battle was left: nothing of it counts or moves on while the menu loads.
    bool battle_left() const { return left_battle; }

    // Finds the opponent's turn manager (tag "AI_Manager") and switches on its
    // guided_golden_shot_AI components; nullptr when the scene has none.
    static Object* enable_turn_manager(World& world);
    static void set_turn_manager_enabled(Object& turn_manager, bool enabled);

    void awake() override;
    void start() override;
    void on_destroy() override;

private:
    struct LevelReward {
        int medic_packs = 0;
        int air_strikes = 0;
    };
    // The level's star goals as this mission ends: score, good shots, bonus bullets, time.
    struct Goals {
        bool score = false;
        bool rings = false;
        bool bullets = false;
        bool time = false;
    };

    SettingsStore& store();
    GameManager* manager();
    Object* ads();
    void show_battle_profiles();
    void read_level();
    void refresh_display();

    void award_shot_bonus(int score);
    void show_time_popup(int number);
    Task bullet_popup(int number);
    void check_game_condition();
    void report_win();
    void report_loss();

    void show_mission_clock(float time);
    void show_battle_clock(float time);
    void check_connection();
    void declare_turn_missed();
    void score_battle_round(int score);
    // Every turn up to the current one has its place in turn_scores.
    void note_turn_scores();
    Task hide_round_panels_later();

    void leave_play();
    Goals goals_met() const;
    int mission_coins() const;
    // Works out the mission's coins into total_coins and adds them to the stored total.
    void bank_mission_coins();
    // Stores what a won mission earns and returns the level reward granted with it.
    LevelReward store_won_mission();
    void show_won_mission(LevelReward reward);
    static LevelReward level_reward(int levels_unlocked);
    Task show_reward_after_results(LevelReward reward);
    Task mark_ended_later();
    Task show_battle_end_later();
    void show_end_ads();
    void click();
    void lose(LossReason reason);
    // Whether the mission scene has a level template for `level` (true when it cannot tell).
    bool level_shipped(int level) const;
    // The shop over the in-mission panel, coming back to it.
    void open_store_over(ObjectRef& panel);
    void show_rate_panel_if_due();
    bool share(bool with_bonus);
    void battle_click();

    bool left_battle = false;
    // The shot of the current battle turn has been fired; its score may still be on its way.
    bool turn_shot_fired = false;
    // A medic kit steadies the aim for the rest of the mission, so one is all a mission uses.
    bool medic_kit_taken = false;

    // The time scale a pause froze, given back on resume (slow motion during a bullet camera).
    float time_scale_before_pause = 1.0f;
    bool coins_doubled = false;
    float level_star_time = 0.0f;
    ClockDisplay mission_clock;
    ClockDisplay battle_clock;
};
BC_MESSAGES(InGameGUI, BC_HANDLER(InGameGUI, add_score), BC_HANDLER(InGameGUI, bullet_shooted),
            BC_HANDLER(InGameGUI, check_targets_remain), BC_HANDLER(InGameGUI, check_again_remaining_targets),
            BC_HANDLER(InGameGUI, health_changes), BC_HANDLER(InGameGUI, update_time_gui),
            BC_HANDLER(InGameGUI, game_is_ended), BC_HANDLER(InGameGUI, battle_is_ended),
            BC_HANDLER(InGameGUI, check_Battle_game_condition), BC_HANDLER(InGameGUI, refresh_values),
            BC_HANDLER(InGameGUI, retry), BC_HANDLER(InGameGUI, paused_btn_pressed),
            BC_HANDLER(InGameGUI, resume_pressed), BC_HANDLER(InGameGUI, restart_btn_pressed),
            BC_HANDLER(InGameGUI, home_btn_pressed), BC_HANDLER(InGameGUI, reward_okay_pressed),
            BC_HANDLER(InGameGUI, air_strike_pressed), BC_HANDLER(InGameGUI, medi_kit_pressed),
            BC_HANDLER(InGameGUI, next_button_pressed), BC_HANDLER(InGameGUI, buy_button_pressed),
            BC_HANDLER(InGameGUI, player_dead), BC_HANDLER(InGameGUI, oprn_rate_check),
            BC_HANDLER(InGameGUI, yes_or_no), BC_HANDLER(InGameGUI, rate_us_pressed),
            BC_HANDLER(InGameGUI, share_game), BC_HANDLER(InGameGUI, simple_share),
            BC_HANDLER(InGameGUI, share_close_btn), BC_HANDLER(InGameGUI, ok_pressed_share_added_coins),
            BC_HANDLER(InGameGUI, open_nec_panel),
            BC_HANDLER(InGameGUI, remove_ads), BC_HANDLER(InGameGUI, start_play),
            BC_HANDLER(InGameGUI, escape_pressed), BC_HANDLER(InGameGUI, battle_Leave_btn_pressed),
            BC_HANDLER(InGameGUI, keep_playing_btn_pressed), BC_HANDLER(InGameGUI, leave_btn_pressed),
            BC_HANDLER(InGameGUI, battle_play_again), BC_HANDLER(InGameGUI, reward_video_add_coins),
            BC_HANDLER(InGameGUI, ok_pressed_doubled), BC_HANDLER(InGameGUI, show_ad_with_date_checker),
            BC_HANDLER(InGameGUI, show_ad_without_date_checker), BC_HANDLER(InGameGUI, Show_Banner),
            BC_HANDLER(InGameGUI, Hide_Banner), BC_HANDLER(InGameGUI, Show_Custom_Interstitial))

}  // namespace bc
