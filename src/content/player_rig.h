#pragma once

namespace bc {

class Image;
class Object;
class World;

// What the rig builder needs from the mission scene's interface and hands back to it.
struct RigInterface {
    Object& overlays;               // under the HUD: the scope and the cross-hair go here
    Object& hud;                    // the in-mission panel (fire and zoom buttons go here)
    Object* start_panel;            // the briefing panel (the sensitivity setting goes here)
    Object* fire_button = nullptr;  // filled in by the rig builder
    Image* cross_hair = nullptr;    // filled in by the rig builder
};

// The player's rig, tagged "Player": look control, input, rifle holder and rig controller; the
// view camera with the gun-view camera and the four rifles under it; the scope overlay with its
// zoom slider, the normal overlay, the fire and zoom buttons, the desktop key mapping, the
// sensitivity setting, the wind and the guided shot; the player's health with its red flash,
// and the rocket launcher with its weapon switcher.
Object& make_player_rig(World& world, RigInterface& ui);

}  // namespace bc
