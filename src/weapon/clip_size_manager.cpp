#include "weapon/clip_size_manager.h"

#include <cstddef>

#include "core/game_data.h"

namespace bc {

// The full magazine is what the rifle holds; it is not lowered by the shots, so every shot
// below it plays the spent cartridge.
void clip_size_manager::start() {
    last_time_bullets = game_data::Instance(world()).ist_clip_size;
    show_count(last_time_bullets);
}

void clip_size_manager::set_bullet_active(int bullets_left) {
    if (bullets_left < last_time_bullets) {
        // Restarted, so the spent cartridge plays again on a quick second shot.
        set_shown(fired_bullet_anim, false);
        set_shown(fired_bullet_anim, true);
    }
    show_count(bullets_left);
}

void clip_size_manager::show_count(int count) {
    for (std::size_t k = 1; k < bullets.size(); ++k) set_shown(bullets[k], static_cast<int>(k) <= count);
}

}  // namespace bc
