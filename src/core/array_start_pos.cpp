#include "core/array_start_pos.h"

namespace bc {

void array_start_pos::awake() {
    Object* marker = player_start_pos.get();
    Object* player = world().find_with_tag("Player");
    if (marker && player) player->transform().set_position(marker->transform().position());
}

}  // namespace bc
