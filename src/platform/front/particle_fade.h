#pragma once

namespace bc::front {

// How much of a particle's colour to draw when it lies `depth` in front of the eye: all of it
// while its quad is at most half the view's height, nothing once it is the whole height, and a
// blend between. The smoke of a shot seen through the scope lies at the lens: its puffs would
// each cover most of the view, the costliest thing a software renderer can be asked to blend,
// for a frame or two of grey; they thin out instead, and show once they have drifted off. `focal` is the projection's
// vertical scale (1 / tan of half the field of view); a particle at or behind the eye is not drawn.
float particle_screen_fade(float half_size, float depth, float focal);

}  // namespace bc::front
