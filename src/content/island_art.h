#pragma once

#include <memory>

#include "platform/engine/math.h"
#include "platform/media/mesh.h"

namespace bc {

class Object;
class Random;
class World;

// The shape of a generated island, in metres, centred on the origin with the sea at height 0.
struct IslandShape {
    float size = 240.0f;   // side of the square the terrain covers
    int cells = 96;        // grid cells along each side, 2 to 512
    float peak = 26.0f;    // height of the highest ground
    float beach = 1.4f;    // sand up to this height, grass above
    float rock = 0.62f;    // share of the peak above which bare rock shows
};

// A heightfield island: a wobbly coastline from a few random harmonics, hills from random
// value noise, the ground falling away under the sea at the edges. Coloured by height and
// slope: wet and dry sand, grass, rock. Every random draw comes from `random`, so the same
// seed gives the same island.
std::shared_ptr<Mesh> island_terrain(Random& random, const IslandShape& shape = {});

// A flat sea of `size` by `size` at `level`, in two blues; draw it with a see-through
// material colour so the sand shows through the shallows.
std::shared_ptr<Mesh> water_plane(float size, float level = 0.0f);

// The island every island level is played on: the same in every run, in world space around
// the origin, the sea at height 0. Its south hill carries the sniper's nest; north of it, below,
// lies the battle ground, a flat plain where soldiers stand, in full view from the nest. The
// environment's walls, bunkers, buildings, rocks and palms all stand outside the battle ground
// and outside the view from the nest onto it.
//
// An island level sets its anchor at island_firing_position with no rotation, so the player
// (at its player_start_pos, about (0, 1.6, 0)) looks north, along +z, over the battle ground.
// An enemy at world (x, z) inside the battle ground stands at height island_battle_height;
// anywhere else on land, at island_height(x, z).
inline constexpr Vec3 island_firing_position{0.0f, 14.0f, -112.5f};
inline constexpr float island_battle_height = 2.5f;
struct IslandArea {
    Vec2 min;  // world x and z
    Vec2 max;
    bool contains(float x, float z) const { return x >= min.x && x <= max.x && z >= min.y && z <= max.y; }
};
// From 37.5 m to 192.5 m in front of the nest, 150 m wide.
inline constexpr IslandArea island_battle_ground{{-75.0f, -75.0f}, {75.0f, 80.0f}};

// Height of the drawn ground of the island at world (x, z): on the terrain's triangles, so
// that what stands at this height stands on what is seen. Below 0 under the sea.
float island_height(float x, float z);

// The island environment's scenery under `environment` (which stays at the world's origin):
// the terrain, the sea, the sniper's nest, palms and rocks, sandbag walls and concrete bunkers
// tagged "blocker" and buildings tagged "building_blocker", each blocker with its box
// collider; and the island's sky, sunlight and haze, set while the environment is active.
// About 7,100 triangles in all (the island art test counts them).
void add_island_backdrop(World& world, Object& environment);

}  // namespace bc
