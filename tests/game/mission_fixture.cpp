#include "mission_fixture.h"

#include <algorithm>
#include <stdexcept>

#include <gtest/gtest.h>

#include "content/game_content.h"
#include "core/game_data.h"
#include "core/level_success.h"
#include "platform/ui/button.h"

namespace bc::mission_test {

// Even values of remain_round are the opponent's turns: at 4 the next planned shot is started, at
// 3 the call is only logged. Once opponent_shots is used up, further opponent turns are logged
// without a shot.
void FakeTurnManager::start_your_behaviour() {
    calls.push_back("start_your_behaviour:" + std::to_string(InGameGUI::remain_round));
    const bool opponents_turn = InGameGUI::remain_round % 2 == 0;
    if (opponents_turn && next_shot < opponent_shots.size()) start_sequence(shoot_later(opponent_shots[next_shot++]));
}

// Runs as a coroutine, so start_your_behaviour returns before the shot is scored. The display is
// looked up by tag after the wait; if it is gone by then, the shot is still logged but no score is
// sent.
Task FakeTurnManager::shoot_later(int score) {
    co_await wait_seconds{0.5f};
    calls.push_back("shot:" + std::to_string(score));
    if (Object* display = world().find_with_tag("ingamegui")) world().send_message(*display, "add_score", score);
}

// Statics outlive the world of a single test, so without this reset a test would start with the
// round, toggle and level left by the one before it.
void reset_mission_statics(int level_no) {
    GameManager::level_no = level_no;
    GameManager::level_start_count = 0;
    game_starter::toggle = false;
    InGameGUI::remain_round = 0;
    level_success::is_effect_completed = true;
}

void ShippedLevelOne::SetUp() {
    reset_mission_statics(1);
    t.world().set_service(&ads);
    // The services, the content and whatever prepare() sets must be in place before
    // load_scene_now, because the scene's objects come to life during the load and the two steps
    // after it.
    register_game_content(t.world(), load_level_data(default_level_file()));
    prepare();
    t.store().set_string("stars_value1", std::string(101, '0'));
    game_data::Instance(t.world()).set_gameMode(0);
    t.world().load_scene_now("1");
    t.step(2);
}

bool ShippedLevelOne::pass_loading_screen() {
    // The next scene's screen is there, hidden.
    return t.step_until([&] { return t.world().find("loading_screen") == nullptr; }, 200);
}

// The ad package is constructed from t.store(), which works because t is declared before it in the
// class and members are built in declaration order.
MissionScene::MissionScene(int menu_level, int game_mode)
    : ad_package(t.store(), AdNetworkSettings{{{"admob", 1.0f}}, true}), menu_level_(menu_level), game_mode_(game_mode) {
    t.world().set_service(&ad_package);
    ad_package.initialize(t.world());
    ad_package.subscribe_custom_interstitial([this] { ++custom_interstitials; });
    reset_mission_statics(menu_level_);
    // These statics are not covered by reset_mission_statics, so they are put back here for each
    // new MissionScene. A second build() on the same fixture leaves them as the first mission left
    // them.
    GameManager::waves_completed = false;
    InGameGUI::is_opponent_round = false;
    time_controller::time_left = 10.0f;
    game_data::Instance(t.world()).set_gameMode(game_mode_);
}

// Throws on an unknown name, so a misspelt one fails the test with a message instead of handing
// back a null. The reference belongs to the current scene: fetch it again after another build().
Object& MissionScene::object(std::string_view name) {
    auto it = objects_.find(name);
    if (it == objects_.end()) throw std::out_of_range("the mission fixture has no object " + std::string(name));
    return *it->second;
}

Text& MissionScene::text(std::string_view name) { return *object(name).get<Text>(); }

void MissionScene::tap_start() {
    t.step();
    // An EXPECT lets the test run on after a failed tap, so later failures may only be a result of
    // this one.
    EXPECT_TRUE(t.press(object("tap")));
}

void MissionScene::build() {
    // The templates come first because the starter refers to them by name only. Tests that change
    // levels, battles or enemy_kinds must do so before calling build().
    register_templates();
    t.build([this](World& w) { make_scene(w); }, "1", 1);
}

namespace {

// A level record at the root of a template, with its firing position, enemy points and one board.
Object& make_level(World& w, const std::string& name, const Level& level) {
    Object& root = w.create(name);
    root.set_tag("env");
    auto& record = root.add<array_start_pos>();
    record.require_score = level.require_score;
    record.total_bullets = level.total_bullets;
    record.total_time = level.total_time;
    record.star_time = level.star_time;
    record.more_than_rings = level.more_than_rings;
    record.more_than_value = level.more_than_value;
    record.save_bullets = level.save_bullets;
    record.number_of_rounds = level.number_of_rounds;
    record.level_type_is = level.type;
    record.level_elements = level.level_elements;
    Object& start = w.create("player_start", &root);
    start.transform().set_local_position(Vec3(0.0f, 1.5f, -2.0f));
    record.player_start_pos = start.ref();
    for (int i = 0; i < level.enemy_points; ++i) {
        Object& point = w.create("spawn_point", &root);
        // Points stand in a row 2 units apart at z 20: three of them get x 0, 2 and 4.
        point.transform().set_local_position(Vec3(2.0f * static_cast<float>(i), 0.0f, 20.0f));
        record.array_enemy_pos.push_back(point.ref());
    }
    w.create("board", &root).set_tag("shooting_target");
    return root;
}

}  // namespace

void MissionScene::register_templates() {
    TemplateRegistry& templates = t.world().templates();
    for (std::size_t n = 1; n < levels.size(); ++n) {
        const std::string name = "level_" + std::to_string(n);
        // The lambda holds its own copy of the level, so a later change to levels does not reach
        // this template until build() registers the templates again.
        templates.add(name, [name, level = levels[n]](World& w) -> Object& { return make_level(w, name, level); });
    }
    for (std::size_t n = 0; n < battles.size(); ++n) {
        const std::string name = "battle_" + std::to_string(n);
        templates.add(name, [name, level = battles[n]](World& w) -> Object& { return make_level(w, name, level); });
    }
    for (int k = 0; k < enemy_kinds; ++k) {
        const std::string name = "enemy_" + std::to_string(k);
        templates.add(name, [name](World& w) -> Object& {
            Object& enemy = w.create(name);
            // The log is the enemy's only behaviour, so it records what the mission sends and does
            // nothing in return.
            enemy.add<MessageLog>();
            return enemy;
        });
    }
}

void MissionScene::make_scene(World& w) {
    // The pointers from an earlier build refer to objects of the scene being replaced.
    objects_.clear();
    auto stand_in = [&](const std::string& name, const std::string& tag) -> MessageLog& {
        Object& o = w.create(name);
        o.set_tag(tag);
        objects_[name] = &o;
        return o.add<MessageLog>();
    };
    // The ads object is kept across scenes, so a second build finds the first one and reuses it,
    // along with the messages it has logged. Creating another would leave two objects with the
    // same tag. On this path its name is not filed in objects_ again, so reach it through ads().
    if (Object* persistent = w.find_with_tag("ads_obj")) {
        ads_ = persistent->get<MessageLog>();
    } else {
        ads_ = &stand_in("ads_obj", "ads_obj");
        ads_->object().keep_across_scenes();
    }
    voice_ = &stand_in("voice", "interactive_sound");
    player_ = &stand_in("player", "Player");
    stand_in("items", "store_item_controller");
    stand_in("tutorial", "tut_manager");
    Object& opponent = w.create("opponent");
    opponent.set_tag("AI_Manager");
    turn_manager_ = &opponent.add<NamedTurnManager>();
    turn_manager_->set_enabled(false);
    // The display must be made before the starter, which takes over gui_->ingame_penel and the
    // clock filed under time_controller_go.
    make_display(w);
    make_starter(w);
}

void MissionScene::make_display(World& w) {
    Object& hud = w.create("hud");
    hud.set_tag("ingamegui");
    gui_ = &hud.add<InGameGUI>();
    manager_ = &hud.add<GameManager>();
    display_log_ = &hud.add<MessageLog>();
    InGameGUI& g = *gui_;

    auto text = [&](const char* name) {
        Object& o = w.create(name, &hud);
        objects_[name] = &o;
        return o.add<Text>().ref<Text>();
    };
    auto panel = [&](const char* name, bool shown) {
        Object& o = w.create(name, &hud);
        o.set_active(shown);
        objects_[name] = &o;
        return o.ref();
    };
    // Pop-ups start hidden and carry a log, which is what MissionScene::popup() returns for their
    // names.
    auto popup = [&](const char* name) {
        ObjectRef r = panel(name, false);
        r->add<MessageLog>();
        return r;
    };
// The macro uses the field's name as the object's name too, so tests look a text up by the exact
// spelling of the InGameGUI field, odd spellings included.
#define BC_TEXT(field) g.field = text(#field)
    BC_TEXT(score_reqscore_text);
    BC_TEXT(add_bullets_text);
    BC_TEXT(remain_bullets_text);
    BC_TEXT(time_remain_text);
    BC_TEXT(health_value_count);
    BC_TEXT(air_strike_count);
    BC_TEXT(medi_kit_count);
    BC_TEXT(battle_time_text);
    BC_TEXT(player_name_text);
    BC_TEXT(oppnent_name_text);
    BC_TEXT(battle_player_name);
    BC_TEXT(battle_oppnent_name);
    BC_TEXT(player_score_text);
    BC_TEXT(oppnent_score_text);
    BC_TEXT(round1_score_text);
    BC_TEXT(round2_score_text);
    BC_TEXT(battle_player_score);
    BC_TEXT(battle_oppnent_score);
    BC_TEXT(pop_up_lost_or_win_text);
    BC_TEXT(item_1_reward);
    BC_TEXT(item_2_reward);
#undef BC_TEXT
#define BC_PANEL(field, shown) g.field = panel(#field, shown)
    BC_PANEL(shoot_btn, true);
    BC_PANEL(ingame_penel, false);
    BC_PANEL(pause_panel, false);
    BC_PANEL(level_fail_panel, false);
    BC_PANEL(reward_panel, false);
    BC_PANEL(battle_end_panel, false);
    BC_PANEL(pop_up_lost_or_win, false);
    BC_PANEL(player_round_panel, false);
    BC_PANEL(oppnent_round_panel, false);
    BC_PANEL(battle_disconnection_panel, false);
    BC_PANEL(turn_missed_panel, false);
    BC_PANEL(medic_kit_btn_ai, false);
    BC_PANEL(battle_panel, true);
    BC_PANEL(battle_win_text, true);
    BC_PANEL(battle_lost_text, true);
    BC_PANEL(battle_draw_text, true);
    BC_PANEL(battle_leave_panel, false);
#undef BC_PANEL
    g.score_text_obj = popup("score_text_obj");
    g.time_add_text_obj = popup("time_add_text_obj");
    g.bullet_add_text_obj = popup("bullet_add_text_obj");
    g.level_success_panel = panel("level_success_panel", false);
    g.level_success_panel->add<level_success>();

    Object& clock = w.create("time_controller_go");
    clock.set_active(false);
    // Shares the display's shoot button, so the panels above must be created before the clock.
    clock.add<time_controller>().shoot_btn = g.shoot_btn;
    objects_["time_controller_go"] = &clock;
}

void MissionScene::make_starter(World& w) {
    Object& starter_object = w.create("starter");
    starter_ = &starter_object.add<game_starter>();
    game_starter& s = *starter_;
    for (const char* name : {"island", "shooting_range"}) {
        Object& environment = w.create(name);
        environment.set_active(false);
        objects_[name] = &environment;
        s.Environments.push_back(environment.ref());
    }
    // A filler at index 0 keeps the array in step with the level numbers, so that level_1 sits at
    // index 1. Battles count from 0 and need none.
    s.env_array.push_back("");
    for (std::size_t n = 1; n < levels.size(); ++n) s.env_array.push_back("level_" + std::to_string(n));
    for (std::size_t n = 0; n < battles.size(); ++n) s.battle_env_array.push_back("battle_" + std::to_string(n));
    for (int k = 0; k < enemy_kinds; ++k) s.prefabs_enemy_objs.push_back("enemy_" + std::to_string(k));
    // Sized for the longer of the two lists, so every level and battle index has an anchor. With
    // the default two level entries and one battle there are two, at x 0 and 100.
    for (std::size_t n = 0; n < std::max(levels.size(), battles.size()); ++n) {
        Object& anchor = w.create("anchor_" + std::to_string(n));
        anchor.transform().set_position(Vec3(100.0f * static_cast<float>(n), 0.0f, 0.0f));
        s.env_array_pos.push_back(anchor.ref());
    }

    // Unlike the display's helper of the same name, this one creates its objects at the root of
    // the scene instead of under the hud.
    auto panel = [&](const char* name, bool shown) {
        Object& o = w.create(name);
        o.set_active(shown);
        objects_[name] = &o;
        return o.ref();
    };
    s.start_panel = panel("start_panel", true);
    Object& tap = w.create("tap", s.start_panel.get());
    // The button sits under start_panel, so that panel has to exist first. Pressing it calls
    // start_the_game on the starter, which is how tap_start() begins a mission.
    tap.add<Button>().bind(starter_object, "start_the_game");
    objects_["tap"] = &tap;
    // This is the display's own panel and not a copy, so the starter and the display show and hide
    // the same object.
    s.ingame_panel = gui_->ingame_penel;
    s.tap_start_battle_panel = panel("tap_start_battle_panel", true);
    s.Battle_panel = panel("Battle_panel", false);
    s.add_bullets = panel("add_bullets", false);
    s.time_controller_go = objects_["time_controller_go"]->ref();
    auto text = [&](const char* name) {
        Object& o = w.create(name);
        objects_[name] = &o;
        return o.add<Text>().ref<Text>();
    };
    s.level_show_text = text("level_show_text");
    s.require_score_text = text("require_score_text");
    s.save_bullets_text = text("save_bullets_text");
    s.more_then_rings_text = text("more_then_rings_text");
    s.more_then_ring_no_text = text("more_then_ring_no_text");
    s.remaining_time = text("remaining_time");
}

}  // namespace bc::mission_test
