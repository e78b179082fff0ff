/*
 * Builds the mission scene in code, for ordinary levels and for battles against a simulated
 * opponent. build_mission() first makes the play layer, the canvas and the controllers, then the
 * make_ functions lay out panels and store references to them in InGameGUI and game_starter. Most
 * buttons call a method of one of these by its name. Order matters twice: later widgets lie over
 * earlier ones, and the HUD, rig, clock and opponent each use references left by the step before.
 * Most panels start inactive.
 */
#include "content/mission_scene.h"

#include <string>
#include <utility>

#include "ads/reward_video_interface.h"
#include "combat/interactive_sound_player.h"
#include "combat/store_item_controller.h"
#include "content/shop_panels.h"
#include "menus/store.h"
#include "menus/store1.h"
#include "content/battle_pictures.h"
#include "content/cross_promotion_panels.h"
#include "content/environment_look.h"
#include "content/hit_feedback_hud.h"
#include "content/island_art.h"
#include "content/level_templates.h"
#include "content/loading_screen.h"
#include "content/music_synth.h"
#include "content/player_rig.h"
#include "content/range_art.h"
#include "content/soldier_templates.h"
#include "content/tutorial_panels.h"
#include "content/voice_clips.h"
#include "content/widget_builders.h"
#include "core/GameManager.h"
#include "core/InGameGUI.h"
#include "core/env_component_toner.h"
#include "core/env_start_meta.h"
#include "core/game_data.h"
#include "core/game_starter.h"
#include "core/level_success.h"
#include "core/on_enable_anim.h"
#include "core/time_controller.h"
#include "analytics/Level_Fail_Analytics.h"
#include "analytics/level_Start_analytics.h"
#include "analytics/level_complete_analytics.h"
#include "battle/MouseLook_AI.h"
#include "battle/guided_golden_shot_AI.h"
#include "menus/AudioPause.h"
#include "menus/GameManager1.h"
#include "menus/ingame_music.h"
#include "menus/menu_keys.h"
#include "menus/rate_us_panel.h"
#include "platform/media/animation.h"
#include "platform/media/audio_source.h"
#include "platform/media/camera.h"
#include "weapon/MouseLook.h"

namespace bc {

namespace {

// Handles the builder passes around while it lays out the scene.
struct MissionParts {
    // These are plain references into the scene being built, so the struct is used only during
    // build_mission(), after all five have been created.
    World& world;
    Object& canvas;
    Object& play_layer;
    InGameGUI& gui;
    game_starter& starter;
};

// Panels start hidden unless the caller passes true. The object is returned rather than its image,
// because callers parent widgets to it and keep a reference to it.
Object& make_panel(World& world, std::string name, Rect rect, Object& parent, Colour colour = palette::panel,
                   bool active = false) {
    Image& panel = add_widget<Image>(world, std::move(name), rect, &parent, colour);
    panel.object().set_active(active);
    return panel.object();
}

// A caption on the left and its value on the right, returning the value.
Text& add_counter(World& world, Object& parent, std::string name, Rect rect, std::string caption) {
    // The row is split 55 to 45: a width of 480 gives the caption 264 and the value 216. The name
    // is still needed for the caption here, so it is moved only in the second call.
    add_label(world, name + "_caption", {rect.x, rect.y, rect.w * 0.55f, rect.h}, &parent, std::move(caption), 26,
              TextAnchor::MiddleLeft);
    return add_label(world, std::move(name), {rect.x + rect.w * 0.55f, rect.y, rect.w * 0.45f, rect.h}, &parent, "0",
                     30, TextAnchor::MiddleLeft);
}

// Far scenery that belongs to an environment rather than to one level.
void add_environment_art(World& world, game_starter& starter) {
    // The first environment is taken as the island and the last as the range, which holds only
    // while make_environments() lists them in that order.
    if (Object* island = starter.Environments.front().get()) add_island_backdrop(world, *island);
    if (Object* range = starter.Environments.back().get()) {
        add_range_backdrop(world, *range);
        range->add<environment_look>();
    }
}

void make_environments(World& world, game_starter& starter) {
    struct Look {
        const char* name;
        const char* sky;
        Colour ambient;
    };
    const Look looks[] = {{"island_environment", "island_day", {0.52f, 0.58f, 0.64f, 1.0f}},
                          {"shooting_range_environment", "range_clear", {0.70f, 0.70f, 0.66f, 1.0f}}};
    for (const Look& look : looks) {
        Object& env = world.create(look.name);
        env_start_meta& meta = env.add<env_start_meta>();
        meta.skyboxes = {look.sky};
        meta.ambient_color = {look.ambient};
        env.add<env_component_toner>();
        // Both environments start hidden, and the starter reaches them by their position in its
        // list.
        env.set_active(false);
        starter.Environments.push_back(env.ref());
    }
    add_environment_art(world, starter);
}

void make_levels(World& world, game_starter& starter, const LevelData& data) {
    starter.env_array.push_back("");  // level numbers start at 1
    // The record at position n of the list, counted from 1, lands at index n, so the records must
    // run in level order from 1 for index and level number to agree.
    for (const LevelRecord& level : data.levels) starter.env_array.push_back(level_template_name(level.level));
    for (std::size_t i = 0; i < data.battle_environments.size(); ++i) {
        // Battle environments have no empty first entry; their numbers start at 0.
        starter.battle_env_array.push_back(battle_template_name(static_cast<int>(i)));
    }
    // One anchor per level number; battles use the anchors by their own index.
    const std::size_t anchors = std::max(starter.env_array.size(), starter.battle_env_array.size());
    for (std::size_t i = 0; i < anchors; ++i) {
        Object& anchor = world.create("anchor_" + std::to_string(i));
        // With 10 levels and 3 battle environments there are 11 anchors, 0 to 10. Anchor i takes
        // the placement of record i - 1; anchor 0 and those past the last level keep the default
        // placement.
        if (i > 0 && i <= data.levels.size()) {
            const Placement& at = data.levels[i - 1].anchor;
            anchor.transform().set_position(at.position);
            anchor.transform().set_euler_angles(at.rotation);
        }
        starter.env_array_pos.push_back(anchor.ref());
    }
}

// Unlike the panels made hidden, this one is active from the start. Its button calls the starter
// rather than the GUI, since it is the starter that begins the mission.
void make_start_panel(MissionParts& m) {
    World& w = m.world;
    Object& panel = make_panel(w, "start_panel", {340, 90, 600, 620}, m.canvas, palette::panel, true);
    m.starter.start_panel = panel.ref();
    // The word ends at x = 330 and the number begins at 342, aligned towards each other, so the
    // two labels read as one line however many digits the number has.
    add_label(w, "level_caption", {0, 20, 330, 60}, &panel, "Level", 44, TextAnchor::MiddleRight);
    Text& level = add_label(w, "level_show_text", {342, 20, 258, 60}, &panel, "", 44, TextAnchor::MiddleLeft);
    m.starter.level_show_text = level.ref<Text>();
    // What to do in plain words first, then the goals one by one.
    m.starter.briefing_text =
        add_label(w, "briefing_text", {30, 86, 540, 110}, &panel, "", 22, TextAnchor::UpperLeft).ref<Text>();
    m.starter.require_score_text = add_counter(w, panel, "require_score_text", {60, 200, 480, 40}, "Score needed").ref<Text>();
    m.starter.more_then_rings_text = add_counter(w, panel, "more_then_rings_text", {60, 244, 480, 40}, "Good shots").ref<Text>();
    m.starter.more_then_ring_no_text = add_counter(w, panel, "more_then_ring_no_text", {60, 288, 480, 40}, "Good ring").ref<Text>();
    m.starter.save_bullets_text = add_counter(w, panel, "save_bullets_text", {60, 332, 480, 40}, "Bonus bullets").ref<Text>();
    m.starter.remaining_time = add_counter(w, panel, "remaining_time", {60, 376, 480, 40}, "Star time (s)").ref<Text>();
    add_button(w, "tap_to_start", {150, 530, 300, 64}, &panel, "Tap to start", m.starter.object(), "start_the_game");
}

// The items' buttons on the left, under the read-outs.
void add_item_buttons(MissionParts& m, Object& hud) {
    World& w = m.world;
    add_button(w, "air_strike_btn", {20, 236, 200, 64}, &hud, "AIR STRIKE", m.gui.object(), "air_strike_pressed");
    Button& medic = add_button(w, "medic_kit_btn", {20, 312, 200, 64}, &hud, "MEDIC KIT", m.gui.object(),
                               "medi_kit_pressed");
    // The GUI keeps a reference to the medic kit's button but not to the air strike's, which acts
    // through its binding alone.
    m.gui.medic_kit_btn = medic.object().ref();
}

void make_hud(MissionParts& m) {
    World& w = m.world;
    // Not a widget itself: each read-out, button and backing in it keeps to its own edge.
    Object& hud = w.create("ingame_penel", &m.play_layer);
    hud.set_active(false);
    // The starter and the GUI hold the same panel, so a change of its visibility by either is seen
    // by both.
    m.starter.ingame_panel = hud.ref();
    m.gui.ingame_penel = hud.ref();
    // See-through backings first, so the read-outs stay legible over a bright sky.
    for (const auto& [name, rect] : {std::pair{"stats_backing", Rect{4, 12, 290, 204}},
                                     std::pair{"clock_backing", Rect{550, 14, 180, 60}},
                                     std::pair{"items_backing", Rect{990, 12, 280, 108}}}) {
        // The backings are active, so they appear with the HUD, but they are no raycast targets
        // and take no taps.
        make_panel(w, name, rect, hud, palette::hud_panel, true).get<Image>()->raycast_target = false;
    }
    m.gui.score_reqscore_text = add_counter(w, hud, "score_reqscore_text", {20, 20, 300, 44}, "Score").ref<Text>();
    m.gui.remain_bullets_text = add_counter(w, hud, "remain_bullets_text", {20, 68, 300, 44}, "Bullets").ref<Text>();
    m.gui.add_bullets_text = add_counter(w, hud, "add_bullets_text", {20, 116, 300, 44}, "Bonus").ref<Text>();
    m.gui.health_value_count = add_counter(w, hud, "health_value_count", {20, 164, 300, 44}, "Health").ref<Text>();
    m.gui.time_remain_text = add_label(w, "time_remain_text", {540, 16, 200, 56}, &hud, "00:00", 44).ref<Text>();
    m.gui.air_strike_count = add_counter(w, hud, "air_strike_count", {1000, 20, 260, 44}, "Air strikes").ref<Text>();
    m.gui.medi_kit_count = add_counter(w, hud, "medi_kit_count", {1000, 68, 260, 44}, "Medic kits").ref<Text>();
    // Right of the clock, clear of the read-outs and of the bonus pop-ups under them.
    add_button(w, "pause_btn", {750, 14, 130, 60}, &hud, "Pause", m.gui.object(), "paused_btn_pressed");
    add_item_buttons(m, hud);
    // The hint is a child of the HUD but is hidden separately, so showing the HUD does not bring
    // it up.
    Object& hint = make_panel(w, "add_bullets_hint", {420, 700, 440, 60}, hud, palette::panel);
    add_label(w, "hint", {0, 0, 440, 60}, &hint, "Good shots earn bonus bullets", 24);
    m.starter.add_bullets = hint.ref();
}

void make_pop_ups(MissionParts& m) {
    World& w = m.world;
    Text& score = add_label(w, "score_text_obj", {440, 300, 400, 80}, &m.canvas, "", 52);
    Animation& anim = score.object().add<Animation>();
    anim.play_automatically = false;
    anim.add_clip({"fired_anim_1", 1.2f});
    anim.add_clip({"new_missed", 1.4f});
    // The pop-up works on the animation and the text of its own object, so the GUI needs just the
    // one object to show it.
    on_enable_anim& pop_up = score.object().add<on_enable_anim>();
    pop_up.anim = anim.ref<Animation>();
    pop_up.text_mesh = score.ref<Text>();
    score.object().set_active(false);
    m.gui.score_text_obj = score.object().ref();

    // Lies just under the clock, which ends at y = 72 in the design space; the bonus bullets'
    // label below starts to the right of the bullets read-out, at its height.
    Text& time_added = add_label(w, "time_add_text_obj", {540, 76, 200, 40}, &m.canvas, "", 30);
    time_added.object().set_active(false);
    m.gui.time_add_text_obj = time_added.object().ref();
    Text& bullets_added = add_label(w, "bullet_add_text_obj", {330, 68, 160, 40}, &m.canvas, "", 30);
    bullets_added.object().set_active(false);
    m.gui.bullet_add_text_obj = bullets_added.object().ref();
}

// Play the level again, or back to the menu: two buttons side by side from `at`.
void add_way_on_buttons(MissionParts& m, Object& panel, Vec2 at, const char* again) {
    // The caption differs from panel to panel (\"Play again\", \"Try again\", \"Restart\"), but
    // the handler is the same.
    add_button(m.world, "restart_btn", {at.x, at.y, 200, 60}, &panel, again, m.gui.object(), "restart_btn_pressed");
    add_button(m.world, "home_btn", {at.x + 220, at.y, 200, 60}, &panel, "Menu", m.gui.object(), "home_btn_pressed");
}

// A see-through cover over the whole window, of any shape, that takes every tap, so only the
// pop-up on it can be pressed; the pop-up's box is made inside it, placed as in the design space.
constexpr Rect modal_reach{-1280, -800, 3 * 1280, 3 * 800};

// The cover starts hidden while the box placed in it is made active, so switching the cover alone
// shows or hides the whole pop-up.
Object& make_modal(World& world, std::string name, Object& canvas) {
    return make_panel(world, std::move(name), modal_reach, canvas, palette::modal_cover);
}

// A rect of the design space as a rect inside a modal cover.
Rect on_cover(Rect design) { return {design.x - modal_reach.x, design.y - modal_reach.y, design.w, design.h}; }

void make_results(MissionParts& m) {
    World& w = m.world;
    Object& success = make_panel(w, "level_success_panel", {290, 70, 700, 660}, m.canvas);
    add_label(w, "title", {0, 12, 700, 56}, &success, "Level complete", 44);
    level_success& results = success.add<level_success>();
    success.add<level_complete_analytics>();
    for (int i = 0; i < 3; ++i) {
        // The stars stand at 230, 310 and 390, which centres the row in the panel's 700. They
        // start unlit and are listed from left to right.
        Text& star = add_label(w, "star_" + std::to_string(i + 1), {230.0f + 80.0f * i, 70, 80, 80}, &success,
                               "\u2605", 72);
        star.colour = level_success::unlit_star;
        results.star_icons.push_back(star.ref<Text>());
    }
    add_label(w, "goal_caption", {330, 160, 130, 40}, &success, "Goal", 26);
    add_label(w, "yours_caption", {470, 160, 130, 40}, &success, "Yours", 26);
    // Each row points at the three fields of the results that it fills, so one loop creates the
    // labels and stores twelve references. The pointers are used only while `results` is in reach
    // here.
    struct Row {
        std::string name;
        const char* caption;
        Ref<Text>* goal;
        Ref<Text>* yours;
        Ref<Text>* mark;
    };
    const Row rows[] = {
        {"score", "Score", &results.score_req_text, &results.your_score_text, &results.score_mark},
        {"rings", "Good shots, ring", &results.more_than_rings_text, &results.your_rings_text, &results.rings_mark},
        {"bullets", "Bonus bullets", &results.miss_bullets_text, &results.your_bullets_text, &results.bullets_mark},
        {"time", "Time left", &results.remaining_time, &results.your_time_text, &results.time_mark}};
    // The rows fall at 205, 261, 317 and 373. The good ring's label further down is placed at 261
    // by hand to lie on the second row, so it has to move along with any change of the spacing or
    // the order.
    float y = 205;
    for (const Row& row : rows) {
        const std::string& name = row.name;
        add_label(w, name + "_caption", {40, y, 280, 48}, &success, row.caption, 26, TextAnchor::MiddleLeft);
        *row.goal = add_label(w, name + "_goal", {330, y, 130, 48}, &success, "0", 30).ref<Text>();
        *row.yours = add_label(w, name + "_yours", {470, y, 130, 48}, &success, "0", 30).ref<Text>();
        *row.mark = add_label(w, name + "_mark", {610, y, 60, 48}, &success, "", 36).ref<Text>();
        y += 56;
    }
    // The good ring's value ends the good shots' caption ("Good shots, ring 9").
    results.more_than_rings_no_text =
        add_label(w, "more_than_rings_no_text", {234, 261, 60, 48}, &success, "", 26, TextAnchor::MiddleLeft).ref<Text>();
    add_label(w, "coins_caption", {40, 445, 280, 60}, &success, "Coins earned", 30, TextAnchor::MiddleLeft);
    Text& coins = add_label(w, "coins", {330, 445, 270, 60}, &success, "0", 40);
    results.coins = coins.ref<Text>();
    // The total shares the label of the player's score, so this copy must come after the loop that
    // creates it.
    results.total_scores = results.your_score_text;
    // The results and the GUI refer to the same coins label; whichever writes last decides what it
    // shows.
    m.gui.game_end_total_coins = coins.ref<Text>();
    Button& twice = add_widget<Button>(w, "double_coins_btn", {250, 506, 200, 56}, &success, palette::button);
    // The button is its own target, which is why it is made by hand: it has to exist before it can
    // be bound. The reward component is added to the same object.
    twice.bind(twice.object(), "double_coins_pressed");
    add_label(w, "caption", {0, 0, 200, 56}, &twice.object(), "2x coins", 28);
    twice.object().add<reward_video_interface>().is_double_coins = true;
    // Three buttons 200 wide with gaps of 20 start at 30, 250 and 470, the first two made here and
    // the third below, leaving a margin of 30 on both sides.
    add_way_on_buttons(m, success, {30, 570}, "Play again");
    add_button(w, "next_btn", {470, 570, 200, 60}, &success, "Next", m.gui.object(), "next_button_pressed");
    m.gui.level_success_panel = success.ref();

    Object& fail = make_panel(w, "level_fail_panel", {340, 200, 600, 340}, m.canvas);
    fail.add<Level_Fail_Analytics>();
    add_label(w, "title", {0, 30, 600, 80}, &fail, "Mission failed", 52);
    m.gui.fail_reason_text =
        add_label(w, "fail_reason_text", {20, 110, 560, 50}, &fail, "", 28).ref<Text>();
    add_button(w, "buy_btn", {200, 170, 200, 56}, &fail, "Shop", m.gui.object(), "buy_button_pressed");
    // The pair takes 420 in width, so starting at 90 centres it in 600. The pause panel starts its
    // pair at 40 in 500 for the same reason.
    add_way_on_buttons(m, fail, {90, 250}, "Try again");
    m.gui.level_fail_panel = fail.ref();

    Object& pause = make_panel(w, "pause_panel", {390, 260, 500, 280}, m.canvas);
    add_label(w, "title", {0, 30, 500, 80}, &pause, "Paused", 48);
    add_button(w, "resume_btn", {150, 120, 200, 60}, &pause, "Resume", m.gui.object(), "resume_pressed");
    add_way_on_buttons(m, pause, {40, 200}, "Restart");
    m.gui.pause_panel = pause.ref();
}

// The pop-ups over the results: the level reward and the rate question, each modal.
void make_result_pop_ups(MissionParts& m) {
    World& w = m.world;
    Object& reward = make_modal(w, "reward_panel", m.canvas);
    // The box is active inside a hidden cover, as in the other pop-ups here, so the GUI needs a
    // reference to the cover only.
    Object& box = make_panel(w, "reward_box", on_cover({390, 250, 500, 300}), reward, palette::popup, true);
    add_label(w, "title", {0, 20, 500, 60}, &box, "Level reward", 40);
    add_button(w, "reward_ok_btn", {170, 225, 160, 50}, &box, "OK", m.gui.object(), "reward_okay_pressed");
    m.gui.item_1_reward = add_counter(w, box, "item_1_reward", {70, 100, 360, 50}, "Medic kits").ref<Text>();
    m.gui.item_2_reward = add_counter(w, box, "item_2_reward", {70, 160, 360, 50}, "Air strikes").ref<Text>();
    m.gui.reward_panel = reward.ref();

    Object& question = make_modal(w, "rate_us_check", m.canvas);
    Object& ask = make_panel(w, "rate_question_box", on_cover({340, 260, 600, 280}), question, palette::popup, true);
    add_label(w, "question", {20, 30, 560, 110}, &ask, "Enjoying the game? Would you rate it?", 34);
    // Both answers go to one handler and differ in the number passed with them, 1 for yes and 0
    // for no.
    add_button(w, "rate_yes_btn", {80, 180, 200, 64}, &ask, "Yes", m.gui.object(), "yes_or_no", 1);
    add_button(w, "rate_no_btn", {320, 180, 200, 64}, &ask, "Not now", m.gui.object(), "yes_or_no", 0);
    m.gui.rate_us_check = question.ref();

    Object& rating = make_modal(w, "rate_us_panel", m.canvas);
    rating.add<rate_us_panel>();
    Object& thanks = make_panel(w, "rate_us_box", on_cover({340, 240, 600, 300}), rating, palette::popup, true);
    add_label(w, "rate_us_text", {20, 30, 560, 100}, &thanks, "Thank you for playing!", 36);
    // These two buttons call the rating cover itself, which carries the rate_us_panel component,
    // not the GUI as the question's buttons do.
    add_button(w, "rate_now_btn", {80, 190, 200, 64}, &thanks, "Rate", rating, "rate_us_ingame_pressed");
    add_button(w, "rate_close_btn", {320, 190, 200, 64}, &thanks, "Not now", rating, "close_ingame_pressed");
    m.gui.rate_us_panel = rating.ref();

    // A separate modal for the doubled coins, with its amount kept by the GUI as text to fill in
    // before it is shown.
    Object& doubled = make_modal(w, "doubled_panel", m.canvas);
    Object& doubled_box = make_panel(w, "doubled_box", on_cover({390, 250, 500, 300}), doubled, palette::popup, true);
    add_label(w, "title", {0, 20, 500, 60}, &doubled_box, "Coins doubled", 40);
    m.gui.double_coins_text = add_label(w, "double_coins_text", {0, 90, 500, 80}, &doubled_box, "0", 56).ref<Text>();
    add_button(w, "doubled_ok_btn", {170, 215, 160, 56}, &doubled_box, "OK", m.gui.object(), "ok_pressed_doubled");
    m.gui.doubled_panel = doubled.ref();
}

// Both players, picture over name, side by side at the top of the battle's end panel.
void add_end_profiles(World& w, Object& end, InGameGUI& g) {
    // The panel is 600 wide and each player has a column of 300. A picture of 110 at 95 has its
    // middle at 150, the middle of the name's box below it. The opponent's picture and name are
    // left blank here.
    g.player_image = add_widget<Image>(w, "player_image", {95, 96, 110, 110}, &end).ref<Image>();
    g.oppnent_image = add_widget<Image>(w, "oppnent_image", {395, 96, 110, 110}, &end).ref<Image>();
    // The player's own picture until the profile has one, as on the battle display.
    g.player_image->picture = make_avatar_pictures().front();
    g.player_name_text = add_label(w, "player_name_text", {0, 214, 300, 44}, &end, "You", 28).ref<Text>();
    g.oppnent_name_text = add_label(w, "oppnent_name_text", {300, 214, 300, 44}, &end, "", 28).ref<Text>();
}

// The medic kit offered between the player's shot and the opponent's: its name and the kits left.
void add_battle_medic_kit(World& w, Object& canvas, InGameGUI& g) {
    Button& medic = add_widget<Button>(w, "medic_kit_btn_ai", {20, 540, 200, 100}, &canvas, palette::button);
    // Uses the same handler as the medic kit button of the HUD. This one hangs on the canvas
    // because a battle keeps the HUD hidden, and it would be hidden with it.
    medic.bind(g.object(), "medi_kit_pressed");
    add_label(w, "caption", {0, 4, 200, 56}, &medic.object(), "MEDIC KIT", 30);
    g.medic_kit_ai_count = add_label(w, "medic_kit_ai_count", {0, 56, 200, 40}, &medic.object(), "0", 28).ref<Text>();
    medic.object().set_active(false);
    g.medic_kit_btn_ai = medic.object().ref();
}

void make_battle_panels(MissionParts& m) {
    World& w = m.world;
    InGameGUI& g = m.gui;
    Object& tap = make_panel(w, "tap_start_battle_panel", {340, 300, 600, 200}, m.canvas);
    add_label(w, "title", {0, 60, 600, 80}, &tap, "Battle", 48);
    m.starter.tap_start_battle_panel = tap.ref();

    Object& battle = make_panel(w, "battle_panel", {0, 0, 1280, 180}, m.canvas, palette::clear);
    // The strip is clear and spans the whole width, so it must not catch taps; its Leave button
    // still does.
    battle.get<Image>()->raycast_target = false;
    m.starter.Battle_panel = battle.ref();
    // The starter and the GUI again share one panel, as with the HUD.
    g.battle_panel = battle.ref();
    g.battle_player_name = add_label(w, "battle_player_name", {20, 10, 300, 40}, &battle, "You", 28, TextAnchor::MiddleLeft).ref<Text>();
    g.battle_oppnent_name = add_label(w, "battle_oppnent_name", {960, 10, 300, 40}, &battle, "", 28, TextAnchor::MiddleRight).ref<Text>();
    g.player_score_text = add_label(w, "player_score_text", {20, 56, 300, 44}, &battle, "0", 36, TextAnchor::MiddleLeft).ref<Text>();
    g.oppnent_score_text = add_label(w, "oppnent_score_text", {960, 56, 300, 44}, &battle, "0", 36, TextAnchor::MiddleRight).ref<Text>();
    g.battle_time_text = add_label(w, "battle_time_text", {540, 16, 200, 56}, &battle, "00:00", 44).ref<Text>();
    // The player's own picture until the profile has one, as on the matchmaking panel.
    Image& own_picture = add_widget<Image>(w, "battle_player_image", {330, 10, 90, 90}, &battle);
    own_picture.picture = make_avatar_pictures().front();
    g.battle_player_image = own_picture.ref<Image>();
    g.battle_oppnent_image = add_widget<Image>(w, "battle_oppnent_image", {860, 10, 90, 90}, &battle).ref<Image>();
    add_button(w, "battle_leave_btn", {20, 112, 150, 56}, &battle, "Leave", g.object(), "battle_Leave_btn_pressed");

    Object& player_round = make_panel(w, "player_round_panel", {340, 160, 600, 112}, m.canvas);
    g.round2_score_text = add_counter(w, player_round, "round2_score_text", {60, 35, 480, 50}, "Your shot").ref<Text>();
    g.player_round_panel = player_round.ref();
    // Both shot panels fill the same rectangle, so they can be read only one at a time. The
    // opponent's result goes to the round 1 text and the player's to the round 2 text.
    Object& opponent_round = make_panel(w, "oppnent_round_panel", {340, 160, 600, 112}, m.canvas);
    g.round1_score_text = add_counter(w, opponent_round, "round1_score_text", {60, 35, 480, 50}, "Opponent's shot").ref<Text>();
    g.oppnent_round_panel = opponent_round.ref();

    Object& pop_up = make_panel(w, "pop_up_lost_or_win", {440, 300, 400, 160}, m.canvas);
    g.pop_up_lost_or_win_text = add_label(w, "pop_up_lost_or_win_text", {0, 40, 400, 80}, &pop_up, "", 48).ref<Text>();
    g.pop_up_lost_or_win = pop_up.ref();

    Object& end = make_panel(w, "battle_end_panel", {340, 130, 600, 540}, m.canvas);
    add_end_profiles(w, end, g);
    g.battle_player_score = add_counter(w, end, "battle_player_score", {60, 300, 480, 50}, "You").ref<Text>();
    g.battle_oppnent_score = add_counter(w, end, "battle_oppnent_score", {60, 356, 480, 50}, "Opponent").ref<Text>();
    const std::pair<const char*, const char*> outcomes[] = {
        {"battle_win_text", "You won the battle"}, {"battle_lost_text", "You lost the battle"}, {"battle_draw_text", "A draw"}};
    // The three outcomes lie on the same spot and start hidden, so showing more than one would
    // overprint them. The name decides which reference is filled, compared as a string because
    // comparing the plain pointers would not compare the words. A name that matches neither win
    // nor lost goes to the draw.
    for (const auto& [name, words] : outcomes) {
        Text& t = add_label(w, name, {0, 16, 600, 70}, &end, words, 44);
        t.object().set_active(false);
        (name == std::string("battle_win_text") ? g.battle_win_text
         : name == std::string("battle_lost_text") ? g.battle_lost_text
                                                    : g.battle_draw_text) = t.object().ref();
    }
    add_button(w, "battle_play_again_btn", {60, 440, 220, 64}, &end, "Play again", g.object(), "battle_play_again");
    // Home uses the handler of the mission's Menu buttons, so both ways out run the same code.
    add_button(w, "battle_end_home_btn", {320, 440, 220, 64}, &end, "Home", g.object(), "home_btn_pressed");
    g.battle_end_panel = end.ref();

    Object& missed = make_panel(w, "turn_missed_panel", {440, 320, 400, 120}, m.canvas);
    add_label(w, "title", {0, 20, 400, 80}, &missed, "Turn missed", 40);
    g.turn_missed_panel = missed.ref();
    Object& lost = make_panel(w, "battle_disconnection_panel", {390, 280, 500, 240}, m.canvas);
    add_label(w, "title", {0, 30, 500, 80}, &lost, "No connection", 40);
    add_button(w, "retry", {150, 140, 200, 60}, &lost, "Retry", g.object(), "retry");
    g.battle_disconnection_panel = lost.ref();
    // Made after the panels above and on the canvas itself, so hiding the battle strip does not
    // hide it.
    add_battle_medic_kit(w, m.canvas, g);
}

// Asked before a battle is left; modal, so a tap beside it cannot fire the rifle.
void make_battle_leave_panel(MissionParts& m) {
    World& w = m.world;
    Object& leave = make_modal(w, "battle_leave_panel", m.canvas);
    Object& box = make_panel(w, "battle_leave_box", on_cover({390, 250, 500, 300}), leave, palette::popup, true);
    add_label(w, "question", {20, 30, 460, 110}, &box, "Leave the battle? It will not count.", 32);
    add_button(w, "keep_playing_btn", {30, 200, 210, 64}, &box, "Keep playing", m.gui.object(), "keep_playing_btn_pressed");
    add_button(w, "leave_btn", {260, 200, 210, 64}, &box, "Leave", m.gui.object(), "leave_btn_pressed");
    m.gui.battle_leave_panel = leave.ref();
}

void make_clock(MissionParts& m) {
    Object& clock = m.world.create("time_controller_go");
    time_controller& t = clock.add<time_controller>();
    // The fire button's reference is copied at this moment, so make_rig() must already have stored
    // it in the GUI.
    t.shoot_btn = m.gui.shoot_btn;
    // The clock's object stays inactive, and the starter is given it by reference.
    clock.set_active(false);
    m.starter.time_controller_go = clock.ref();
    // The player comes from the rig and is found by its tag. Without a player, or without its aim
    // component, the clock is still made but no aim is linked to it.
    if (Object* player = m.world.find_with_tag("Player")) {
        if (auto* look = player->get<MouseLook>()) look->time_controller_script = t.ref<time_controller>();
    }
}

// The zoom slider with its + and - marks. It lies on the scope, hidden until the scope rises,
// so it is known through the player's aim rather than found by name.
void add_zoom_slider(guided_golden_shot_AI& ai, const ObjectRef& slider) {
    // The slider is listed before its parent is looked up, so it is included even when the marks
    // cannot be reached.
    ai.objs_to_disable.push_back(slider);
    const Object* on_scope = slider.get() ? slider.get()->transform().parent() : nullptr;
    if (!on_scope) return;
    // The marks are siblings of the slider under the scope. One that is missing is skipped.
    for (const char* mark : {"zoom_more", "zoom_less"}) {
        if (Object* o = on_scope->transform().find(mark)) ai.objs_to_disable.push_back(o->ref());
    }
}

// The simulated opponent of a battle: its turn manager, tagged "AI_Manager" and enabled by the
// mission in battles only, and its aim beside the player's on the rig, enabled for its turns.
void make_opponent(MissionParts& m) {
    World& w = m.world;
    Object& banner = make_panel(w, "battle_round_panel", {440, 330, 400, 110}, m.canvas);
    Text& round = add_label(w, "current_round_text", {0, 0, 400, 110}, &banner, "1", 56);
    // The caption has a negative y, so it stands above the round's number, outside the banner's
    // box.
    add_label(w, "caption", {0, -50, 400, 50}, &banner, "Round", 36);

    Object& manager = w.create("AI_Manager");
    manager.set_tag("AI_Manager");
    guided_golden_shot_AI& ai = manager.add<guided_golden_shot_AI>();
    // Only the component is switched off. The object stays active, so it can be found by its tag
    // when a battle needs it.
    ai.set_enabled(false);
    // make_clock() must have run, as this copies its reference and so does the aim below.
    ai.time_controller = m.starter.time_controller_go;
    ai.battle_round_panel = banner.ref();
    ai.current_round_text = round.ref<Text>();
    if (Image* hair = m.gui.cross_hair.get()) ai.cross_hair = hair->object().ref();
    // From here on the list gathers the player's own controls: the fire button, the zoom button,
    // and the slider with its marks.
    ai.objs_to_disable.push_back(m.gui.shoot_btn);
    if (Object* zoom = w.find("zoom_btn")) ai.objs_to_disable.push_back(zoom->ref());
    if (Object* player = w.find_with_tag("Player")) {
        if (auto* own_aim = player->get<MouseLook>()) add_zoom_slider(ai, own_aim->slider_obj);
        // The opponent's aim sits on the same object as the player's MouseLook, so both can turn
        // the same rig; it starts disabled to leave the rig to the player.
        MouseLook_AI& look = player->add<MouseLook_AI>();
        look.set_enabled(false);
        look.time = m.starter.time_controller_go;
    }
}

// The rifle's controls (fire, scope, magazine, wind) sit on the in-mission panel; a battle keeps
// that panel hidden, so there they get a display of their own under the scope and cross-hair.
Object& rifle_controls(MissionParts& m) {
    // The mode is read while the scene is built, so it has to be set before the scene loads. In
    // every mode but 1 the HUD is returned, which make_hud() must have created.
    if (game_data::Instance(m.world).get_gameMode() != 1) return *m.gui.ingame_penel.get();
    return m.world.create("battle_controls", &m.play_layer);
}

void make_rig(MissionParts& m, Object& controls) {
    // The overlays are looked up and used without a check, so build_mission() has to create that
    // child of the play layer first. The start panel is handed over as well and must exist by now.
    RigInterface ui{*m.play_layer.transform().find("overlays"), controls, m.starter.start_panel.get()};
    make_player_rig(m.world, ui);
    // make_player_rig() reports the fire button and the cross-hair back through `ui`. Storing them
    // in the GUI is what lets the clock and the opponent pick them up afterwards.
    m.gui.shoot_btn = ui.fire_button->ref();
    m.gui.cross_hair = ui.cross_hair->ref<Image>();
}

// The voice cues on their own audio source, and the sound switch they obey.
void make_voice(World& world) {
    world.create("GameManager1").add<GameManager1>();
    Object& voice = world.create("interactive_sound_player");
    // The source does not play by itself when the scene loads, so a voice is heard only once a cue
    // is asked for.
    voice.add<AudioSource>().play_on_awake = false;
    set_voice_clips(voice.add<interactive_sound_player>(), default_voice_dir(), world.log());
}

// The mission's music, muted with the menu's music switch.
void make_music(World& world) {
    Object& player = world.create("mission_music");
    AudioSource& source = player.add<AudioSource>();
    source.clip = game_music(GameMusic::mission);
    source.loop = true;
    source.volume = 0.4f;
    // The source is given the mission's tune and set to loop, but it does not start on its own;
    // ingame_music holds both tunes as its two clips.
    source.play_on_awake = false;
    ingame_music& music = player.add<ingame_music>();
    music.clip1 = game_music(GameMusic::menu);
    music.clip2 = game_music(GameMusic::mission);
    // Marks this source as music, so that the music switch applies to it and not the sound switch.
    player.add<AudioPause>().isMusic = true;
}

// The panels from the keyboard, as in the menu; Escape goes to the mission's display.
void add_panel_keys(World& world, Object& rules, Object& loading) {
    // The frame has no parent and no size yet, and starts hidden. It is no raycast target, so
    // while it surrounds a button it does not take the tap meant for that button.
    Image& frame = add_widget<Image>(world, "focus_frame", {0, 0, 0, 0}, nullptr, palette::focus);
    frame.raycast_target = false;
    frame.object().set_active(false);
    menu_keys& keys = rules.add<menu_keys>();
    keys.back_target = rules.ref();
    // Needs the loading screen, which is why these keys are added at the very end of the build.
    keys.blocking_screen = loading.ref();
    keys.focus_frame = frame.ref<Image>();
}

void build_mission(World& world, const LevelData& data, const CrossPromotionConfig& promo) {
    // Made first so the panels lie over it, and outside the canvas so its widgets can keep to
    // the window's edges; the overlays come before the HUD so the scope lies under the read-outs.
    Object& play_layer = world.create("play_layer");
    world.create("overlays", &play_layer);
    Object& canvas = add_widget<Image>(world, "canvas", {0, 0, 1280, 800}, nullptr, palette::clear).object();
    canvas.get<Image>()->raycast_target = false;

    Object& rules = world.create("ingamegui");
    // The tags on this object and on the item controller let other code find them without a
    // reference from here.
    rules.set_tag("ingamegui");
    InGameGUI& gui = rules.add<InGameGUI>();
    gui.play_layer = play_layer.ref();
    rules.add<GameManager>();
    Object& items = world.create("store_item_controller");
    items.set_tag("store_item_controller");
    items.add<store_item_controller>();
    // After the mission items, whose own defaults of the item counts come first.
    Object& screens = world.create("store_screens");
    screens.add<store>();
    screens.add<store1>();
    game_starter& starter = world.create("game_starter").add<game_starter>();
    starter.object().add<level_Start_analytics>();
    starter.prefabs_enemy_objs.assign(std::begin(enemy_kind_templates), std::end(enemy_kind_templates));
    // Bundled only now, because the struct holds references and all five objects have to exist.
    MissionParts parts{world, canvas, play_layer, gui, starter};

    make_environments(world, starter);
    make_levels(world, starter, data);
    make_hud(parts);
    make_start_panel(parts);
    make_pop_ups(parts);
    add_hit_feedback(world, canvas, play_layer, gui);
    // The results and battle panels come before the modal pop-ups, so a cover made later lies over
    // them and catches their taps.
    make_results(parts);
    make_battle_panels(parts);
    make_result_pop_ups(parts);
    make_battle_leave_panel(parts);
    // The next four steps form a chain: the controls need the HUD, the rig is built on the
    // controls, the clock takes the rig's fire button and player, and the opponent takes the
    // clock. Changing their order would copy references that are still empty.
    Object& controls = rifle_controls(parts);
    make_rig(parts, controls);
    make_clock(parts);
    make_opponent(parts);
    make_voice(world);
    // The read-outs and items to the left edge, the clock and pause to the top, the fire and
    // scope buttons and the wind to the right, before the tutorial pins its hints by their targets.
    pin_to_edges(*gui.ingame_penel);
    // In an ordinary mission the controls are the HUD itself, already pinned one line above; only
    // a battle's separate display needs its own call.
    if (&controls != gui.ingame_penel.get()) pin_to_edges(controls);
    add_tutorial(world, *gui.ingame_penel);
    add_tut_manager(world);
    make_music(world);
    // Over every panel of the mission, the tutorial's included.
    Object& loading = add_loading_screen(world);
    gui.loading_screen = loading.ref();
    // The mission's shop, under the loading screen, with its coin packs over it.
    Object& shop = world.create("shops", &canvas);
    Object& coin_packs = add_coin_pack_panel(world, canvas);
    gui.store_panel = add_shop_panel(world, "store_panel", shop, coin_packs, gui.loading_screen, {}).ref();
    gui.nec_panel = coin_packs.ref();
    add_cross_promotion_banner(world, canvas, promo);
    add_cross_promotion_interstitial(world, promo);
    add_progress_notice(world);
    add_panel_keys(world, rules, loading);
}

}  // namespace

void register_mission_scene(World& world, const LevelData& data) {
    // The level data is copied into the builder and the promotion settings are read once, at
    // registration, so the scene can be built later, and again on each load, without depending on
    // the caller's `data` or reading the file anew.
    world.scenes().add("1", 1, [data, promo = load_cross_promotion(default_cross_promotion_file())](World& w) {
        build_mission(w, data, promo);
    });
}

}  // namespace bc
