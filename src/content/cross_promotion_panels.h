#pragma once

#include "content/cross_promotion_config.h"
#include "platform/engine/world.h"

namespace bc {

// The cross-promotion placements of the menu and the mission. Each shows the configuration's
// preset games, in pictures of our own, until the catalogue has downloaded others.

// Paints the preset pictures every placement shares, for a window to do ahead of the first
// scene that shows them; safe on any thread.
void paint_cross_promotion_pictures();

// The full-screen interstitial with its countdown over the close button, the install button
// and the privacy button. Built after a scene's panels, so it lies over all of them.
Object& add_cross_promotion_interstitial(World& world, const CrossPromotionConfig& config);

// The rotating banner at the bottom edge, in the scene's canvas: the pop-ups made after it
// and the loading screen lie over it.
Object& add_cross_promotion_banner(World& world, Object& canvas, const CrossPromotionConfig& config);

// The menu's icon placement, with its privacy button sliding out beside it, and the "New
// Games" button under it, on the right of the main buttons and shown with them.
void add_menu_icon_placements(World& world, Object& main_panel, const CrossPromotionConfig& config);

}  // namespace bc
