/*
 * Sends the bullet's own object the messages that start its sounds and its flight: the fire sound
 * on enabling, the others from start, once the barrel and flash are detached.
 */
#include "weapon/golden_bullet_starter.h"

namespace bc {

void golden_bullet_starter::on_enable() { world().send_message(object(), "play_fire_sound"_msg); }

void golden_bullet_starter::start() {
    // Left where they are in the world while the bullet flies off.
    if (Object* barrel = barrel_obj.get()) barrel->transform().set_parent(nullptr);
    if (Object* flash = muzzle.get()) flash->transform().set_parent(nullptr);
    launch();
}

void golden_bullet_starter::launch() {
    reached = true;
    if (Object* flash = muzzle.get()) {
        flash->set_active(true);
        // Once detached, the flash is no longer removed along with the bullet, so it needs a timed
        // removal.
        world().destroy(*flash, muzzle_seconds);
    }
    world().send_message(object(), "start_moving"_msg);
    if (Object* barrel = barrel_obj.get()) world().destroy(*barrel, barrel_seconds);
    world().send_message(object(), "play_moving_sound"_msg);
}

}  // namespace bc
