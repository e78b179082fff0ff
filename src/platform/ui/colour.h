#pragma once

#include "platform/engine/math.h"

namespace bc {

// Red, green, blue and alpha, each 0..1.
using Colour = Vec4;

}  // namespace bc
