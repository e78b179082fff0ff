#pragma once

#include <memory>
#include <vector>

#include "platform/ui/picture.h"

namespace bc {

// The cross-promotion placements' own pictures, shown until downloaded ones replace them
// (and in place of them where there is no catalogue server). Each promoted game of the
// presets has a colour of its own and a scene of its own: a sky, hills and a ring target.

// The full-screen interstitial pictures, `count` of them, each distinct.
// Twice as wide as high, as the interstitial shows them.
std::vector<std::shared_ptr<Picture>> make_promo_interstitial_pictures(int count, int width = 1200, int height = 600);

// The square icons of the banner and the icon placements, `count` of them, each distinct.
std::vector<std::shared_ptr<Picture>> make_promo_icon_pictures(int count, int size = 96);

// A white disc for its image's colour to tint: the countdown's ring and face.
std::shared_ptr<Picture> make_disc_picture(int size = 96);

}  // namespace bc
