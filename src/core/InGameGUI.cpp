#include "core/InGameGUI.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "ads/ad_policy.h"
#include "core/game_data.h"
#include "core/game_starter.h"
#include "core/level_success.h"
#include "core/loading_text.h"
#include "core/time_controller.h"
#include "battle/MouseLook_AI.h"
#include "menus/GameManager1.h"
#include "menus/links.h"
#include "platform/input/device.h"
#include "platform/media/camera.h"
#include "platform/services/settings_store.h"
#include "weapon/golden_effect_controller.h"

namespace bc {

namespace {

const Colour red{1.0f, 0.0f, 0.0f, 1.0f};
const Colour white{1.0f, 1.0f, 1.0f, 1.0f};

constexpr int max_ring_score = 11;
constexpr float battle_clock_warning = 3.0f;
constexpr float mission_clock_warning = 10.0f;
constexpr float turn_out_time = 0.1f;
constexpr float connection_check_interval = 5.0f;

}  // namespace

SettingsStore& InGameGUI::store() {
    return world().require_service<SettingsStore>("InGameGUI needs the settings store");
}

GameManager* InGameGUI::manager() {
    if (!manager_script) {
        if (GameManager* found = object().get<GameManager>()) manager_script = found->ref<GameManager>();
    }
    return manager_script.get();
}

Object* InGameGUI::ads() {
    if (!ads_obj) {
        if (Object* found = world().find_with_tag("ads_obj")) ads_obj = found->ref();
    }
    return ads_obj.get();
}

void InGameGUI::awake() {
    Mode = 0;
    manager();
    if (Object* turn_manager = enable_turn_manager(world())) ai_manager_script = turn_manager->ref();
    player_health = 100;
    gameMode = game_data::Instance(world()).get_gameMode();
    Device& device = world().system<Device>();
    device.keep_awake = true;
    device.orientation = Orientation::LandscapeLeft;
}

Object* InGameGUI::enable_turn_manager(World& world) {
    Object* turn_manager = world.find_with_tag("AI_Manager");
    if (turn_manager) set_turn_manager_enabled(*turn_manager, true);
    return turn_manager;
}

void InGameGUI::set_turn_manager_enabled(Object& turn_manager, bool enabled) {
    for (const auto& component : turn_manager.components()) {
        if (std::string_view(component->class_name()) == "guided_golden_shot_AI") component->set_enabled(enabled);
    }
}

void InGameGUI::start() {
    if (gameMode == 1) show_battle_profiles();
    if (Object* items = world().find_with_tag("store_item_controller")) store_controller = items->ref();
    ads();
    level_no = GameManager::level_no;
    if (!store().has_key("video_watched")) store().set_int("video_watched", 0);
    health_changes(0);
    read_level();
    refresh_display();
}

void InGameGUI::show_battle_profiles() {
    game_data& data = game_data::Instance(world());
    // A player without a name or picture of their own yet keeps the ones the scene shows.
    if (!data.mPlayer_name.empty()) {
        for (const Ref<Text>* name : {&player_name_text, &battle_player_name}) set_text(*name, data.mPlayer_name);
    }
    for (const Ref<Text>* name : {&oppnent_name_text, &battle_oppnent_name}) set_text(*name, data.oPlayer_name);
    for (const Ref<Image>* image : {&player_image, &battle_player_image}) {
        if (Image* i = image->get(); i && data.mplayer_image) i->picture = data.mplayer_image;
    }
    for (const Ref<Image>* image : {&oppnent_image, &battle_oppnent_image}) {
        if (Image* i = image->get()) i->picture = data.oplayer_image;
    }
    temp_oppnent_gun = world().random().range(1, 4);
    current_gun = data.get_ist_weapon_no();
}

void InGameGUI::read_level() {
    if (array_start_pos* record = array_start_pos::in_scene(world())) env_meta_script = record->ref<array_start_pos>();
    const array_start_pos* record = env_meta_script.get();
    if (!record) {
        world().log().write("InGameGUI: no level configuration (tag env) to play");
        return;
    }
    total_score_req = record->require_score;
    total_bullets = bullet_remaining = record->total_bullets;
    req_more_than = record->more_than_rings;
    see_more_than_this = record->more_than_value;
    req_add_bullets = record->save_bullets;
    total_round = record->number_of_rounds;
    time_remain = record->total_time;
    level_star_time = record->star_time;
    add_bullets = current_more_than = current_score = 0;
}

void InGameGUI::refresh_display() {
    set_text(add_bullets_text, std::to_string(add_bullets));
    set_text(score_reqscore_text, std::to_string(current_score) + "/" + std::to_string(total_score_req));
    set_text(remain_bullets_text, std::to_string(bullet_remaining));
}

void InGameGUI::bullet_shooted() {
    if (is_game_ended || left_battle) return;
    if (gameMode == 1) turn_shot_fired = true;
    bullet_remaining -= 1;
    if (bullet_remaining <= 0) set_shown(shoot_btn, false);
    invoke("check_targets_remain"_msg, 0.3f);
    refresh_display();
}

void InGameGUI::add_score(int score_to_add) {
    if (is_game_ended || left_battle) return;
    // A battle turn is one shot: a second one before the turn changes would be scored twice.
    if (gameMode == 1 && is_invoking("check_Battle_game_condition"_msg)) return;
    if (Object* popup = score_text_obj.get()) {
        popup->set_active(true);
        world().send_message(*popup, "set_text"_msg, score_to_add);
    }
    if (gameMode == 1) {
        score_battle_round(score_to_add);
        return;
    }
    current_score += score_to_add;
    if (score_to_add >= see_more_than_this) current_more_than += 1;
    award_shot_bonus(score_to_add);
    check_game_condition();
    refresh_display();
}

void InGameGUI::award_shot_bonus(int score) {
    if (score >= 11) {
        if (bullet_add_text_obj) start_sequence(bullet_popup(2));
        add_bullets += 3;
        show_time_popup(5);
    } else if (score == 10) {
        if (bullet_add_text_obj) start_sequence(bullet_popup(1));
        add_bullets += 2;
        show_time_popup(3);
    } else if (score == 9) {
        add_bullets += 1;
        show_time_popup(3);
    }
}

void InGameGUI::show_time_popup(int number) {
    if (Object* popup = time_add_text_obj.get()) {
        popup->set_active(true);
        world().send_message(*popup, "set_added_text"_msg, number, false);
    }
}

Task InGameGUI::bullet_popup(int number) {
    co_await wait_seconds{0.3f};
    if (Object* popup = bullet_add_text_obj.get()) {
        popup->set_active(true);
        world().send_message(*popup, "set_added_text"_msg, number, false);
    }
}

void InGameGUI::check_game_condition() {
    // Lost at once when even a centre hit with every bullet left cannot close the gap.
    const int missing = total_score_req - current_score;
    const int full_shots = missing / max_ring_score;
    const int rest = missing % max_ring_score;
    if (full_shots >= bullet_remaining && rest >= 1) lose(LossReason::bullets);
    if (bullet_remaining <= 0) {
        if (current_score < total_score_req) {
            lose(LossReason::bullets);
        } else {
            report_win();
        }
    }
    if (current_score >= total_score_req) report_win();
}

void InGameGUI::report_win() {
    if (GameManager* gm = manager()) gm->game_win_called();
}

void InGameGUI::report_loss() {
    if (GameManager* gm = manager()) gm->game_lost_called();
}

// The first reason is the one the player sees: the mission ended on it. Whatever decided the
// outcome first stands, so a later reason changes nothing on the panel.
void InGameGUI::lose(LossReason reason) {
    if (loss_reason == LossReason::none) loss_reason = reason;
    report_loss();
}

void InGameGUI::player_dead() {
    if (loss_reason == LossReason::none) loss_reason = LossReason::killed;
}

const char* InGameGUI::loss_reason_text(LossReason reason) {
    switch (reason) {
        case LossReason::time:
            return "Time is up";
        case LossReason::bullets:
            return "Out of bullets before the score was reached";
        case LossReason::targets:
            return "No targets left to reach the score";
        case LossReason::killed:
            return "You were killed";
        case LossReason::none:
            break;
    }
    return "Mission failed";
}

void InGameGUI::check_targets_remain() {
    if (!world().find_with_tag("shooting_target") && current_score < total_score_req) lose(LossReason::targets);
}

void InGameGUI::check_again_remaining_targets() { invoke("check_targets_remain"_msg, 0.1f); }

void InGameGUI::health_changes(int overall_damage) {
    const int health = 100 - overall_damage;
    shield_value = 0;
    if (health > 100) {
        shield_value = -overall_damage;
        player_health = 100;
    } else {
        player_health = std::max(health, 0);
    }
    set_text(health_value_count, std::to_string(player_health));
}

void InGameGUI::update_time_gui(float time) {
    if (is_game_ended || left_battle) return;
    if (gameMode == 1) {
        show_battle_clock(time);
    } else {
        show_mission_clock(time);
    }
}

void InGameGUI::show_mission_clock(float time) {
    Text* text = time_remain_text.get();
    if (time <= 0.0f) {
        lose(LossReason::time);
        if (text) {
            mission_clock.show(*text, 0.0f);
            text->colour = red;
        }
        return;
    }
    if (text) {
        mission_clock.show(*text, time);
        text->colour = time <= mission_clock_warning ? red : white;
    }
}

void InGameGUI::show_battle_clock(float time) {
    check_connection();
    // The turn-out step sees every clock update at or below 0.1 s; one check per missed turn.
    // A turn whose shot was fired ends with its score, never as missed.
    if (time <= turn_out_time && !battle_turn_over()) declare_turn_missed();
    if (Text* text = battle_time_text.get()) {
        battle_clock.show(*text, std::max(time, 0.0f));
        text->colour = time <= battle_clock_warning ? red : white;
    }
}

void InGameGUI::check_connection() {
    time_to_check_internet += world().time().delta;
    if (time_to_check_internet < connection_check_interval) return;
    if (!world().system<Device>().network_reachable()) set_shown(battle_disconnection_panel, true);
    time_to_check_internet = 0.0f;
}

void InGameGUI::declare_turn_missed() {
    if (Object* turn_manager = ai_manager_script.get()) world().send_message(*turn_manager, "disable_all"_msg);
    set_shown(turn_missed_panel, true);
    invoke("check_Battle_game_condition"_msg, 1.0f);
}

void InGameGUI::retry() { set_shown(battle_disconnection_panel, !world().system<Device>().network_reachable()); }

// Only a running mission pauses, and only a paused one resumes: a pause over the start panel or
// the results would leave the game frozen with no panel to leave it by. Once the outcome is
// decided the end must come, so the mission no longer pauses.
// A battle does not pause: its turns run against a clock and the opponent. Escape there asks
// whether to leave, and again keeps playing.
void InGameGUI::paused_btn_pressed() {
    if (gameMode == 1) {
        const Object* leave = battle_leave_panel.get();
        if (leave && leave->active_self()) {
            keep_playing_btn_pressed();
        } else {
            battle_Leave_btn_pressed();
        }
        return;
    }
    if (Mode != 0 || outcome_decided()) return;
    show_end_ads();
    set_shown(ingame_penel, false);
    set_shown(pause_panel, true);
    time_scale_before_pause = world().time().scale;
    world().time().scale = 0.0f;
    Mode = 1;
    click();
}

void InGameGUI::resume_pressed() {
    if (Mode != 1 || is_game_ended) return;
    Hide_Banner();
    world().time().scale = time_scale_before_pause;
    Mode = 0;
    set_shown(ingame_penel, true);
    set_shown(pause_panel, false);
    click();
}

void InGameGUI::restart_btn_pressed() {
    golden_effect_controller::current_score = 0;
    world().time().scale = 1.0f;
    loading_text::show_and_reload(world(), loading_screen);
    click();
}

void InGameGUI::home_btn_pressed() {
    world().time().scale = 1.0f;
    loading_text::show_and_load(world(), loading_screen, "main_menu");
    click();
}

void InGameGUI::reward_okay_pressed() { set_shown(reward_panel, false); }

InGameGUI::NextLevelRoute InGameGUI::next_level_route(int level, int draw) {
    if (level == 1) return {"1", false};
    if (level == 2) return {"main_menu", true};
    if (level == 51 || level == 101) return {"main_menu", false};
    if (draw == 1) return {"1", false};
    return {"main_menu", true};
}

InGameGUI::NextLevelRoute InGameGUI::next_level_route(int level, int draw, bool shipped) {
    if (!shipped) return {"main_menu", true};
    return next_level_route(level, draw);
}

bool InGameGUI::level_shipped(int level) const {
    for (const auto& o : world().objects()) {
        if (const game_starter* starter = o->get<game_starter>()) {
            return level >= 1 && static_cast<std::size_t>(level) < starter->env_array.size();
        }
    }
    return true;
}

void InGameGUI::next_button_pressed() {
    world().time().scale = 1.0f;
    level_no = saturating_add(level_no, 1);
    GameManager::level_no = level_no;
    const NextLevelRoute route =
        next_level_route(level_no, world().random().range(0, 3), level_shipped(level_no));
    // Only the two fixed menu routes clear the flag; going straight on leaves it as it was.
    if (route.scene == "main_menu") GameManager1::make_weapon_selection = route.open_level_selection;
    loading_text::show_and_load(world(), loading_screen, route.scene);
    click();
}

void InGameGUI::open_store_over(ObjectRef& panel) {
    Object* shop = store_panel.get();
    if (!shop) return;
    shop->set_active(true);
    world().send_message(*shop, "set_prev_panel"_msg, panel, false);
    set_shown(panel, false);
}

void InGameGUI::buy_button_pressed() { open_store_over(level_fail_panel); }

void InGameGUI::oprn_rate_check() {
    switch (store().get_int("yes_no_rate_us")) {
        case -1:
            set_shown(rate_us_check, true);
            break;
        case 1:
            show_rate_panel_if_due();
            break;
        default:
            break;
    }
}

// Every third level (level 0, a battle, among them) until the player has opened the rating link.
void InGameGUI::show_rate_panel_if_due() {
    const bool due = store().get_int("rate_us_pressed") == 0 && GameManager::level_no % 3 == 0;
    set_shown(rate_us_panel, due);
}

void InGameGUI::yes_or_no(int temp) {
    if (temp == 1) {
        set_shown(rate_us_check, false);
        store().set_int("yes_no_rate_us", 1);
        show_rate_panel_if_due();
    } else if (temp == 0) {
        set_shown(rate_us_check, false);
        store().set_int("yes_no_rate_us", 0);
        if (Object* button = rate_button.get()) world().send_message(*button, "Do_Rate_Us_Things"_msg, {}, false);
    }
}

// A player who has opened the rating page is not asked again.
void InGameGUI::rate_us_pressed() {
    click();
    if (links::open(world(), links::rate_us_link)) store().set_int("rate_us_pressed", 1);
}

// Shares through the scene's sharing component; without one nothing is shared and nothing paid.
bool InGameGUI::share(bool with_bonus) {
    click();
    Object* sharer = share_obj.get();
    if (!sharer) {
        world().log().write("InGameGUI: no sharing component in the scene, nothing shared");
        return false;
    }
    world().send_message(*sharer, "CallShare"_msg);
    if (with_bonus) share_add_coins();
    return true;
}

void InGameGUI::share_game() {
    if (!share(true)) return;
    store().set_int("share_us_propmt", 1);
    set_shown(share_us_panel, false);
    set_shown(share_added_coins, true);
}

void InGameGUI::share_add_coins() {
    constexpr int share_bonus = 100;
    store().add_int("total_coins", share_bonus);
    total_coins = saturating_add(total_coins, share_bonus);
    set_text(game_end_total_coins, std::to_string(total_coins));
}

void InGameGUI::simple_share() { share(false); }

void InGameGUI::share_close_btn() {
    click();
    set_shown(share_us_panel, false);
}

void InGameGUI::ok_pressed_share_added_coins() {
    click();
    set_shown(share_us_panel, false);
    set_shown(share_added_coins, false);
}

void InGameGUI::open_nec_panel() {
    click();
    set_shown(nec_panel, true);
}

void InGameGUI::remove_ads() {
    if (Object* a = ads()) world().send_message(*a, "buy_remove_ads"_msg);
}

void InGameGUI::escape_pressed() {
    for (ObjectRef* popup : {&share_added_coins, &reward_panel, &rate_us_check, &rate_us_panel, &share_us_panel,
                             &nec_panel}) {
        if (Object* o = popup->get(); o && o->active_self()) {
            o->set_active(false);
            click();
            return;
        }
    }
}

void InGameGUI::start_play() {
    world().time().scale = 1.0f;
    world().load_scene(world().scene_name());
}

void InGameGUI::battle_Leave_btn_pressed() {
    if (is_game_ended || left_battle) return;
    click();
    set_shown(battle_leave_panel, true);
}

void InGameGUI::keep_playing_btn_pressed() {
    click();
    set_shown(battle_leave_panel, false);
}

// The opponent stops for good before the menu loads: its manager goes off and a shot it has
// pending is never fired. The round counter is the next battle's, so it starts from 0.
void InGameGUI::leave_btn_pressed() {
    if (left_battle) return;
    left_battle = true;
    cancel_invoke("check_Battle_game_condition"_msg);
    if (Object* turn_manager = ai_manager_script.get()) set_turn_manager_enabled(*turn_manager, false);
    MouseLook_AI::is_over = true;
    battle_click();
    remain_round = 0;
    world().time().scale = 1.0f;
    loading_text::show_and_load(world(), loading_screen, "main_menu");
}

void InGameGUI::battle_play_again() {
    battle_click();
    golden_effect_controller::current_score = 0;
    game_data::Instance(world()).set_gameMode(1);
    remain_round = 0;
    world().time().scale = 1.0f;
    loading_text::show_and_reload(world(), loading_screen);
}

// The battle's ways out click through the voice-cue player, when the scene has one.
void InGameGUI::battle_click() {
    if (Object* sound = world().find_with_tag("interactive_sound")) {
        world().send_message(*sound, "click_sound"_msg, {}, false);
    }
}

// The click sound of the panels' buttons, played by the main camera where it can.
void InGameGUI::click() {
    if (Camera* camera = Camera::main(world())) world().send_message(camera->object(), "Click"_msg, {}, false);
}

void InGameGUI::score_battle_round(int score) {
    note_turn_scores();
    if (remain_round >= 1) turn_scores[static_cast<std::size_t>(remain_round - 1)] = score;
    if (remain_round % 2 == 1) {
        playerRoundScore += score;
        set_text(player_score_text, std::to_string(playerRoundScore));
        set_shown(player_round_panel, true);
        // Offered between the player's shot and the opponent's, while a kit can still steady the aim.
        set_shown(medic_kit_btn_ai, total_medic_packs >= 1 && !medic_kit_taken);
        set_text(round2_score_text, std::to_string(score));
    } else {
        aiRoundScore += score;
        set_text(oppnent_score_text, std::to_string(aiRoundScore));
        if (remain_round < 2 * total_round) {
            set_shown(oppnent_round_panel, true);
            set_shown(medic_kit_btn_ai, false);
        }
        set_text(round1_score_text, std::to_string(score));
    }
    // The rifle's controls stay away until the next turn of the player's hands them back.
    if (Object* turn_manager = ai_manager_script.get()) world().send_message(*turn_manager, "disable_all"_msg);
    start_sequence(hide_round_panels_later());
    invoke("check_Battle_game_condition"_msg, 1.75f);
}

Task InGameGUI::hide_round_panels_later() {
    co_await wait_seconds{2.5f};
    set_shown(player_round_panel, false);
    set_shown(oppnent_round_panel, false);
}

void InGameGUI::note_turn_scores() {
    if (remain_round > static_cast<int>(turn_scores.size())) turn_scores.resize(static_cast<std::size_t>(remain_round), 0);
}

void InGameGUI::check_Battle_game_condition() {
    if (left_battle) return;
    note_turn_scores();
    set_shown(turn_missed_panel, false);
    if (remain_round >= 2 * total_round) {
        if (GameManager* gm = manager()) gm->battle_end_called();
        return;
    }
    remain_round += 1;
    turn_shot_fired = false;
    const bool players_turn = remain_round % 2 == 1;
    if (Object* player = world().find_with_tag("Player")) {
        world().send_message(*player, "SwitchGun"_msg, players_turn ? current_gun : temp_oppnent_gun, false);
    }
    if (Object* turn_manager = ai_manager_script.get()) world().send_message(*turn_manager, "start_your_behaviour"_msg);
}

void InGameGUI::game_is_ended(bool status) {
    if (is_game_ended) return;
    is_game_ended = true;
    world().time().scale = 1.0f;
    game_status = status;
    start_sequence(mark_ended_later());
    total_coins = 0;
    leave_play();
    if (status) {
        show_won_mission(store_won_mission());
    } else {
        set_text(fail_reason_text, loss_reason_text(loss_reason));
        set_shown(level_fail_panel, true);
    }
    show_end_ads();
}

// A scene that goes while the end still waits for its delay (the window closed, a way out
// taken) stores what the outcome earned all the same; there is nothing left to show it on.
void InGameGUI::on_destroy() {
    if (is_game_ended || !outcome_decided()) return;
    is_game_ended = true;
    game_status = manager_script->is_game_status;
    if (!game_status) return;
    if (gameMode == 1) {
        bank_mission_coins();
    } else {
        store_won_mission();
    }
}

bool InGameGUI::battle_turn_over() const {
    return gameMode == 1 && (turn_shot_fired || is_invoking("check_Battle_game_condition"_msg));
}

bool InGameGUI::outcome_decided() const {
    const GameManager* gm = manager_script.get();
    return is_game_ended || (gm && gm->is_game_ended());
}

void InGameGUI::leave_play() {
    set_shown(play_layer, false);
    set_shown(ingame_penel, false);
    set_shown(pause_panel, false);
}

Task InGameGUI::mark_ended_later() {
    co_await wait_seconds{0.2f};
    Mode = 2;
}

InGameGUI::Goals InGameGUI::goals_met() const {
    return {current_score >= total_score_req, current_more_than >= req_more_than, add_bullets >= req_add_bullets,
            time_remain >= level_star_time};
}

int InGameGUI::mission_coins() const {
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    const int whole_seconds = static_cast<int>(std::trunc(std::clamp<double>(time_remain, lowest, highest)));
    int sum = saturating_add(current_score, current_more_than);
    sum = saturating_add(sum, saturating_add(add_bullets, add_bullets));
    return saturating_add(sum, whole_seconds) / 2;
}

void InGameGUI::bank_mission_coins() {
    total_coins = mission_coins();
    store().add_int("total_coins", total_coins);
}

// The coins, the next level with its reward, and the stars go to the store in one durable
// step: a game that stops at any moment keeps all of them or none.
InGameGUI::LevelReward InGameGUI::store_won_mission() {
    // The time left on the clock at the end, not the level's full time, pays and earns the time star.
    time_remain = std::max(0.0f, time_controller::time_left);
    total_coins = mission_coins();
    const Goals goals = goals_met();
    const int stars = level_success::count_stars(goals.score, goals.rings, goals.bullets, goals.time);
    LevelReward reward;
    store().update([&](SettingsStore::Editor& progress) {
        progress.add_int("total_coins", total_coins);
        const int unlocked = progress.get_int("levels_unlocked");
        levels_unlocked_before_win = unlocked;
        if (level_no >= unlocked) {
            reward = level_reward(unlocked);
            progress.set_int("levels_unlocked", saturating_add(unlocked, 1));
            if (reward.medic_packs > 0) progress.add_int("medic_pack_count", reward.medic_packs);
            if (reward.air_strikes > 0) progress.add_int("air_strike_count", reward.air_strikes);
        }
        level_success::keep_best_stars(progress, level_no, stars);
    });
    return reward;
}

void InGameGUI::show_won_mission(LevelReward reward) {
    // Cleared before the panel shows, so a panel that completes at once is not overwritten.
    level_success::is_effect_completed = false;
    set_shown(level_success_panel, true);
    level_success* results = nullptr;
    if (Object* panel = level_success_panel.get()) results = panel->get_in_children<level_success>(true);
    if (results) {
        const Goals goals = goals_met();
        results->show_player_values(current_more_than, add_bullets, time_remain);
        results->set_game_values(goals.score, goals.rings, goals.bullets, goals.time, current_score, total_coins);
    }
    start_sequence(show_reward_after_results(reward));
}

InGameGUI::LevelReward InGameGUI::level_reward(int levels_unlocked) {
    switch (levels_unlocked) {
        case 1:
        case 45:
            return {1, 1};
        case 5:
        case 13:
            return {1, 2};
        case 22:
            return {2, 1};
        case 31:
            return {1, 3};
        default:
            return {};
    }
}

// Only the pop-ups wait for the results panel: the reward was stored with the unlock.
Task InGameGUI::show_reward_after_results(LevelReward reward) {
    co_await wait_until{[] { return level_success::is_effect_completed; }};
    if (reward.medic_packs > 0 || reward.air_strikes > 0) {
        set_shown(reward_panel, true);
        set_text(item_1_reward, std::to_string(reward.medic_packs));
        set_text(item_2_reward, std::to_string(reward.air_strikes));
        // One pop-up at a time: the rating prompt waits until the reward is taken.
        co_await wait_until{[this] {
            const Object* panel = reward_panel.get();
            return !panel || !panel->active_self();
        }};
    }
    world().send_message(object(), "oprn_rate_check"_msg, {}, false);
}

// The banner and an interstitial without date check, at a mission's end and at a pause.
void InGameGUI::show_end_ads() {
    Show_Banner();
    show_ad_without_date_checker({});
}

void InGameGUI::show_ad_with_date_checker(std::string ad_is) { ad_policy::show_ad_with_date_checker(world(), ad_is); }

void InGameGUI::show_ad_without_date_checker(std::string ad_is) {
    ad_policy::show_ad_without_date_checker(world(), ad_is);
}

void InGameGUI::Show_Banner() { ad_policy::show_banner(world()); }

void InGameGUI::Hide_Banner() { ad_policy::hide_banner(world()); }

void InGameGUI::Show_Custom_Interstitial() { ad_policy::show_custom_interstitial(world()); }

// A second watched video, through an offer shown again with its panel, pays nothing more.
void InGameGUI::reward_video_add_coins() {
    if (coins_doubled) return;
    coins_doubled = true;
    store().add_int("total_coins", total_coins);
    set_shown(doubled_panel, true);
    total_coins = saturating_add(total_coins, total_coins);
    set_text(double_coins_text, std::to_string(total_coins));
    set_text(game_end_total_coins, std::to_string(total_coins));
}

void InGameGUI::ok_pressed_doubled() {
    click();
    set_shown(doubled_panel, false);
}

void InGameGUI::battle_is_ended(bool status) {
    if (is_game_ended) return;
    is_game_ended = true;
    world().time().scale = 1.0f;
    game_status = status;
    total_coins = 0;
    if (status) {
        bank_mission_coins();
        set_text(battle_player_score, std::to_string(playerRoundScore));
        set_text(battle_oppnent_score, std::to_string(aiRoundScore));
        const char* result = playerRoundScore > aiRoundScore   ? "You Won"
                             : playerRoundScore < aiRoundScore ? "You Lost"
                                                               : "Match Tie";
        set_text(pop_up_lost_or_win_text, result);
        set_shown(pop_up_lost_or_win, true);
    }
    remain_round = 0;
    game_data::Instance(world()).set_gameMode(0);
    leave_play();
    // Nothing of the play is left to use or to retry for once the battle is over.
    for (ObjectRef* battle_only : {&medic_kit_btn_ai, &battle_disconnection_panel}) set_shown(*battle_only, false);
    // A leave question still open has nothing left to ask about; the end panel has its ways out.
    set_shown(battle_leave_panel, false);
    start_sequence(show_battle_end_later());
}

Task InGameGUI::show_battle_end_later() {
    co_await wait_seconds{2.0f};
    set_shown(pop_up_lost_or_win, false);
    set_shown(battle_end_panel, true);
    set_shown(battle_win_text, playerRoundScore > aiRoundScore);
    set_shown(battle_lost_text, playerRoundScore < aiRoundScore);
    set_shown(battle_draw_text, playerRoundScore == aiRoundScore);
    world().send_message(object(), "oprn_rate_check"_msg, {}, false);
    show_end_ads();
    set_shown(battle_panel, false);
}

void InGameGUI::set_items_gui_values(int air_strike_value, int medic_pack_value, int shield_count_value) {
    total_air_strikes = air_strike_value;
    total_medic_packs = medic_pack_value;
    total_shields = shield_count_value;
    set_text(air_strike_count, std::to_string(air_strike_value));
    set_text(medi_kit_count, std::to_string(medic_pack_value));
    set_text(medic_kit_ai_count, std::to_string(medic_pack_value));
}

void InGameGUI::refresh_values() {
    if (!store_controller) {
        if (Object* items = world().find_with_tag("store_item_controller")) store_controller = items->ref();
    }
    if (Object* items = store_controller.get()) world().send_message(*items, "calculate_variable_values"_msg);
}

void InGameGUI::set_red_cross_hair(bool over_enemy) {
    red_cross_hair = over_enemy;
    if (Image* mark = cross_hair.get()) mark->colour = over_enemy ? red : white;
}

void InGameGUI::air_strike_pressed() {
    Object* items = store_controller.get();
    if (total_air_strikes >= 1 && items) {
        world().send_message(*items, "bombard_enemies"_msg);
    } else {
        open_store_over(ingame_penel);
    }
    click();
}

void InGameGUI::medi_kit_pressed() {
    Object* items = store_controller.get();
    if (total_medic_packs >= 1 && items) {
        world().send_message(*items, "use_medic_kit"_msg);
        medic_kit_taken = true;
        set_shown(medic_kit_btn, false);
        set_shown(medic_kit_btn_ai, false);
    } else if (gameMode != 1) {
        // A battle keeps the in-mission panel hidden and does not stop for the shop.
        open_store_over(ingame_penel);
    }
    click();
}

}  // namespace bc
