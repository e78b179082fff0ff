#pragma once

#include "platform/engine/math.h"
#include "platform/media/bounds.h"

namespace bc::front {

// Whether a box may show in a view: `clip_from_local` takes the box's own space to OpenGL's clip
// space (projection x view x placement). False only when the whole box lies beyond one of the
// six planes of the view, so a box that merely passes near a corner of the view counts as seen:
// culling it wrongly would leave a hole, drawing it only costs its triangles.
bool box_may_show(const Mat4& clip_from_local, const Bounds& box);

}  // namespace bc::front
