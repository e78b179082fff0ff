/*
 * Scores bullet hits on a board and carries out what a scored hit causes: points, sound, marker
 * and, outside game mode 1, the board's destruction. bullet_hit_at must run before
 * bullet_hit_score, since it records the hit point at which the hole is later drawn. The
 * destruction goes through explode, which prefers a copy of the board that takes over the effect,
 * and otherwise makes the effect directly.
 */
#include "combat/target_controller.h"

#include "combat/board_hit_view.h"
#include "core/array_start_pos.h"
#include "core/game_data.h"

namespace bc {

void target_controller::awake() {
    if (cal_board_score* board = object().get<cal_board_score>()) {
        board_score = board->ref<cal_board_score>();
        center_transform = board->center_trans;
    }
    read_explosion();
}

void target_controller::read_explosion() {
    const array_start_pos* record = array_start_pos::in_scene(world());
    if (record) explosion = record->explosion_smoke_on_target_destroyed;
}

int target_controller::bullet_hit_at(float x, float y, float z) {
    last_hit = transform().inverse_transform_point(Vec3(x, y, z));
    const cal_board_score* board = board_score.get();
    // Without a cal_board_score on the object, a hit is worth 0.
    return board ? board->get_scores(x, y, z) : 0;
}

void target_controller::bullet_hit_score(int score) {
    if (Object* rules = world().find_with_tag("ingamegui")) world().send_message(*rules, "add_score"_msg, score);
    if (Object* sound = world().find_with_tag("interactive_sound")) world().send_message(*sound, "play_hit_sound"_msg);
    if (Object* marker = world().find_with_tag("hit_marker")) {
        world().send_message(*marker, "show_hit_marker"_msg, score, false);
    }
    if (game_data::Instance(world()).get_gameMode() == 1) return;
    // Must come before destroy, because the copy and the effect take their place, rotation and
    // look from this object.
    explode();
    world().destroy(object());
}

std::string target_controller::explosion_to_make() {
    // A board placed before its level record takes the record's effect now.
    if (explosion.empty()) read_explosion();
    if (explosion.empty() || world().templates().find(explosion)) return explosion;
    world().log().write("target_controller: no explosion template named " + explosion);
    return {};
}

void target_controller::explode() {
    const std::string effect = explosion_to_make();
    // The copy is tried first even when there is no effect, so the hole is shown either way.
    if (show_hit_moment(effect) || effect.empty()) return;
    world().instantiate(effect, transform().position(), transform().rotation());
}

bool target_controller::show_hit_moment(const std::string& effect) {
    // Both conditions are tested before anything is made, so a board without a look leaves no
    // stray copy.
    if (!world().templates().find(board_hit_view::template_name) || !board_hit_view::has_look(object())) return false;
    Object* copy = world().instantiate(board_hit_view::template_name, transform().position(), transform().rotation());
    board_hit_view* view = copy ? copy->get<board_hit_view>() : nullptr;
    if (!view) return false;
    // instantiate sets only position and rotation. The scale has to match too, or last_hit, which
    // is in the board's own space, would land elsewhere on the copy.
    copy->transform().set_local_scale(transform().lossy_scale());
    view->take_look(object());
    view->set_hole(last_hit);
    view->explosion = effect;
    return true;
}

}  // namespace bc
