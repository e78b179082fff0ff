#pragma once

#include <memory>

#include "platform/ui/picture.h"

namespace bc {

// The small pictures of the mission's heads-up display, drawn here rather than loaded: white
// shapes with a dark outline, so they read over a bright sky and a dark wall alike.

// The cross-hair shown while not zoomed: four short arms around a gap and a centre dot.
std::shared_ptr<Picture> make_crosshair_picture(int size = 64);

// An arrow pointing right (the wind display turns it to the wind's direction).
std::shared_ptr<Picture> make_wind_arrow_picture(int size = 64);

}  // namespace bc
