#pragma once

#include "platform/engine/world.h"

namespace bc {

// The catalogue object tagged "ads_obj", kept across scenes, with the purchase service's side:
// made once, by the first scene.
Object& add_ads_obj(World& world);

// The coin-pack panel with its six packs, hidden.
Object& add_coin_pack_panel(World& world, Object& parent);

// A shop panel (tag "store"), hidden: tabs for armour, medic packs and air strikes, Back and Play.
Object& add_shop_panel(World& world, const char* name, Object& parent, Object& coin_packs, const ObjectRef& loading,
                       const ObjectRef& weapon_panel);

}  // namespace bc
