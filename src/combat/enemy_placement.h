#pragma once

#include "platform/engine/world.h"

namespace bc {

// On a level's enemy placement point: what the level asks of the enemy placed there beyond its
// kind. It puts the enemy on its path and sets up its mounted weapon when told the enemy has
// been placed ("enemy_placed" with the enemy).
class enemy_placement : public Behaviour {
    BC_BEHAVIOUR(enemy_placement, Behaviour)

public:
    struct Path {
        ObjectRef container;
        float speed = 10.0f;
        bool back_and_forth = false;
        bool follow_height = false;
    };
    struct Weapon {
        bool has_rocket = false;
        float fire_rate = 0.04f;
        float min_distance = 0.0f;
    };

    bool has_path = false;
    Path path;
    bool has_weapon = false;
    Weapon weapon;

    void enemy_placed(Object* enemy);

    // Puts `mover` on `target`, configured, before it first runs.
    static void follow_path(World& world, Object& target, const Path& path);
};
BC_MESSAGES(enemy_placement, BC_HANDLER(enemy_placement, enemy_placed))

}  // namespace bc
