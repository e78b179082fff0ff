/*
 * Finds the level record through its tag and puts the player on the level's marker, doing nothing
 * when either object is missing.
 */
#include "core/array_start_pos.h"

namespace bc {

array_start_pos* array_start_pos::in_scene(const World& world) {
    const Object* env = world.find_with_tag("env");
    return env ? env->get<array_start_pos>() : nullptr;
}

void array_start_pos::awake() {
    Object* marker = player_start_pos.get();
    Object* player = world().find_with_tag("Player");
    if (marker && player) player->transform().set_position(marker->transform().position());
}

}  // namespace bc
