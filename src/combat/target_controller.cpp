#include "combat/target_controller.h"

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
    const cal_board_score* board = board_score.get();
    return board ? board->get_scores(x, y, z) : 0;
}

void target_controller::bullet_hit_score(int score) {
    if (Object* rules = world().find_with_tag("ingamegui")) world().send_message(*rules, "add_score"_msg, score);
    if (Object* sound = world().find_with_tag("interactive_sound")) world().send_message(*sound, "play_hit_sound"_msg);
    if (game_data::Instance(world()).get_gameMode() == 1) return;
    explode();
    world().destroy(object());
}

void target_controller::explode() {
    // A board placed before its level record takes the record's effect now.
    if (explosion.empty()) read_explosion();
    if (explosion.empty()) return;
    if (!world().templates().find(explosion)) {
        world().log().write("target_controller: no explosion template named " + explosion);
        return;
    }
    world().instantiate(explosion, transform().position(), transform().rotation());
}

}  // namespace bc
