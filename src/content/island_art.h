#pragma once

#include <memory>

#include "platform/media/mesh.h"

namespace bc {

class Random;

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

}  // namespace bc
