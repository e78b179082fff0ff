#pragma once

#include <memory>
#include <vector>

#include "platform/ui/picture.h"

namespace bc {

// The battle profile's pictures, drawn here rather than loaded, each painted on first use.

// Head-and-shoulders portraits an opponent can get, each on its own background colour with its
// own skin tone and hair, named "avatar.1", "avatar.2", ...
std::vector<std::shared_ptr<Picture>> make_avatar_pictures(int size = 64);

// One flag per continent for the profile's choice list, named "flag." and the continent, each
// with its own colours and stripes.
std::vector<std::shared_ptr<Picture>> make_continent_flags(int width = 48, int height = 32);

}  // namespace bc
