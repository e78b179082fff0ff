#pragma once

#include <algorithm>
#include <memory>

#include "platform/ui/picture.h"

namespace bc {

// How much of a pixel a shape covers whose edge lies `outside` pixels beyond the pixel's
// centre (negative inside): a one-pixel ramp, which is what keeps painted edges smooth.
inline float pixel_coverage(float outside) { return std::clamp(0.5f - outside, 0.0f, 1.0f); }

// The small pictures of the mission's heads-up display, drawn here rather than loaded: white
// shapes with a dark outline, so they read over a bright sky and a dark wall alike. Each is
// painted on first use, which only the window does, and one picture of each shape and size
// serves the whole run.

// The cross-hair shown while not zoomed: four short arms around a gap and a centre dot.
std::shared_ptr<Picture> make_crosshair_picture(int size = 64);

// The hit marker: four short diagonal arms around an empty centre, tinted by its widget.
std::shared_ptr<Picture> make_hit_marker_picture(int size = 64);

// An arrow pointing right (the wind display turns it to the wind's direction).
std::shared_ptr<Picture> make_wind_arrow_picture(int size = 64);

// The menus' icons: a five-pointed star (the stars of a level), a padlock (a locked level or
// mission), and a loudspeaker with sound waves, or crossed out when muted.
std::shared_ptr<Picture> make_star_picture(int size = 64);
std::shared_ptr<Picture> make_lock_picture(int size = 64);
std::shared_ptr<Picture> make_speaker_picture(bool muted, int size = 64);
// The flash of a hit over the whole view: white, see-through in the middle and thickening
// toward the edges, for the image's colour to tint.
std::shared_ptr<Picture> make_damage_flash_picture(int width = 160, int height = 100);

}  // namespace bc
