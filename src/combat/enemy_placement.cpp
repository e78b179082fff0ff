/*
 * A placed enemy gets a path and weapon settings independently of each other, each only if the
 * level asks for it.
 */
#include "combat/enemy_placement.h"

#include "combat/enemy_weapon_controller.h"
#include "combat/move_btmlinear_pts.h"
#include "platform/media/animation.h"

namespace bc {

void enemy_placement::enemy_placed(Object* enemy) {
    if (!enemy) return;
    if (has_path) follow_path(world(), *enemy, path);
    if (!has_weapon) return;
    // The weapon may sit on a child object, such as a turret, so the whole enemy is searched.
    auto* mounted = enemy->get_in_children<enemy_weapon_controller>();
    if (!mounted) {
        world().log().write("enemy_placement: " + enemy->name() + " has no mounted weapon to set up");
        // The path has already been applied by now, so an enemy without a weapon still moves.
        return;
    }
    mounted->has_rocket = weapon.has_rocket;
    mounted->fire_rate = weapon.fire_rate;
    mounted->min_distance = weapon.min_distance;
}

void enemy_placement::follow_path(World& world, Object& target, const Path& path) {
    // Built, so the mover first runs once its path is set.
    world.begin_build();
    move_btmlinear_pts& mover = target.add<move_btmlinear_pts>();
    mover.pts_container = path.container;
    mover.speed = path.speed;
    mover.should_repeat = path.back_and_forth;
    mover.can_upward_move = path.follow_height;
    // An enemy without animation follows its path all the same.
    if (auto* clips = target.get<Animation>()) mover.anim = clips->ref<Animation>();
    world.end_build();
}

}  // namespace bc
