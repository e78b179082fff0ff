#pragma once

#include <memory>

#include "platform/ui/picture.h"

namespace bc {

// Shape of the scope overlay, as shares of half the picture's side.
namespace scope_shape {
// Radius of the clear lens; the picture is opaque black beyond it, corners included.
inline constexpr float lens_radius = 0.96f;
// Spacing of the mil-dots along both reticle lines, and how many sit on each half-line.
inline constexpr float dot_spacing = 0.1f;
inline constexpr int dots_per_side = 4;
// Where the thin reticle lines widen into the thick posts that lead the eye to the centre.
inline constexpr float post_start = 0.55f;
}  // namespace scope_shape

inline constexpr int default_scope_picture_size = 1024;

// The scope overlay as a square RGBA picture of side `size` pixels: black and opaque outside
// a round lens with an antialiased edge, a soft darkening and a faint ring just inside the
// edge, and a dark cross-hair through the centre with mil-dots and thick outer posts. The lens
// itself is see-through, so the zoomed view shows through it. It is painted on first use (by
// the window; a headless run never paints it). The picture of the default size is made once
// and shared by every caller.
std::shared_ptr<Picture> make_scope_picture(int size = default_scope_picture_size);

// The pixels of that picture (of side at least 16), painted afresh: what its first use costs.
Picture::Pixels paint_scope(int size = default_scope_picture_size);

}  // namespace bc
