#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/media/mesh.h"

namespace bc {

class Animation;
class Object;
class ParticleEffect;
class World;

// Each model's triangle count is given with it, as an upper bound the art test holds it to.

// The clips of a soldier body. The moving clip loops; the others play once. The firing clip's
// length is the soldier's firing cadence, since a firing soldier fires once per play of it.
namespace soldier_clip {
inline constexpr std::string_view moving = "soldier_move";
inline constexpr std::string_view firing = "soldier_fire";
inline constexpr std::string_view death = "soldier_death";
inline constexpr std::string_view explosion_death = "soldier_blast_death";
inline constexpr std::string_view up = "up_anim";

inline constexpr float moving_length = 0.8f;
inline constexpr float firing_length = 0.6f;
inline constexpr float death_length = 1.1f;
inline constexpr float explosion_death_length = 1.3f;
inline constexpr float up_length = 0.5f;
}  // namespace soldier_clip

// The soldier's list of clip names by the positions its controller reads: 4 death, 5 firing,
// 6 death by explosion, 7 moving (positions 0 to 3 are empty).
std::vector<std::string> soldier_animation_names();

// How one soldier looks: the uniform and skin shades, picked from small palettes so that
// soldiers of one squad share their meshes.
struct SoldierLook {
    int uniform = 0;  // 0 olive, 1 khaki, 2 grey-green
    int skin = 0;     // 0 to 2, light to dark
};
inline constexpr int soldier_uniforms = 3;
inline constexpr int soldier_skins = 3;
// A look drawn from `seed`: the same seed always gives the same look.
SoldierLook soldier_look(std::uint32_t seed);

// The parts of a soldier body made by add_soldier_body, for the template to wire up.
struct SoldierBody {
    Object* body = nullptr;         // hip pivot every part hangs from; the clips move and turn it
    Animation* animation = nullptr;  // on the root, holding the clips of soldier_clip
    Object* muzzle = nullptr;       // the rifle's muzzle, facing along the barrel
    Object* blood_point = nullptr;  // on the chest, where hits bleed
    Object* head = nullptr;         // the head's pivot, at the neck
    Object* muzzle_flash = nullptr;  // shown for the first moments of each play of the firing clip
};

// A soldier stands 1.8 units tall on the root's origin, facing the root's forward direction.
inline constexpr float soldier_height = 1.8f;
// Height of the chest's centre above the feet, where a hit scores best.
inline constexpr float soldier_chest_height = 1.3f;

// Adds a low-poly soldier under `root`: a hip pivot "body" carrying the torso, the head with
// its helmet, two arms, two legs and the rifle, each its own child object, and on the root an
// Animation with the clips of soldier_clip and a soldier_pose that poses the parts from it.
// Nothing here has a collider. Triangles: torso 60, head 88, helmet 88, each arm 24, each
// leg 24, rifle 60, muzzle flash 24: 416 in all.
SoldierBody add_soldier_body(World& world, Object& root, const SoldierLook& look = {});

// A round canopy with its cords, hung above a soldier's root; 180 triangles.
Object& add_parachute(World& world, Object& soldier_root);

// The parts of a vehicle made by add_vehicle_body.
struct VehicleBody {
    Object* turret = nullptr;  // turns about the vertical axis on the cargo bed
    Object* muzzle = nullptr;  // the mounted gun's muzzle, facing along the barrel
};
// An open jeep 4.2 units long on the root's origin, facing its forward direction, with a
// mounted machine gun on a turret ring over the back. Triangles: hull with its wheels 232,
// turret and gun 112, muzzle flash 24: 368 in all.
VehicleBody add_vehicle_body(World& world, Object& root);

// A delta-winged jet 14 units long facing the root's forward direction; 238 triangles.
Object& add_jet_body(World& world, Object& root);

// A bright streak 1.2 units long along the root's forward direction; 12 triangles.
Object& add_enemy_bullet_art(World& world, Object& root);
// A rocket 1.1 units long along the root's forward direction with fins and a flame; 104
// triangles.
Object& add_rocket_art(World& world, Object& root);

// A health bar over `parent` at `height`: a dark background with the foreground as its child
// "health_fg", of full length 3 units at scale 1 and centred on the bar, so that a local x
// scale of f with a local x position of -1.5 x (1 - f) shrinks it toward its left end. The bar
// turns to face the main camera every frame. `scale` sizes the whole bar. 24 triangles.
struct HealthBar {
    Object* bar = nullptr;
    Object* foreground = nullptr;
};
HealthBar add_health_bar(World& world, Object& parent, float height, float scale = 0.35f);

// Particle settings of the combat effects: a red puff where a soldier is hit, the fire and the
// smoke of an explosion.
void set_blood_puff(ParticleEffect& effect);
void set_explosion_fire(ParticleEffect& effect);
void set_explosion_smoke(ParticleEffect& effect);
// An explosion on `root`: the fire and the smoke burst at once, and the root is removed when
// the smoke, which lasts longer, has cleared.
void add_explosion_art(Object& root);

// The flash at a gun's muzzle: a spike of fire along the muzzle's forward direction, hidden
// until shown; 24 triangles.
Object& add_muzzle_flash(World& world, Object& muzzle, float size = 1.0f);

}  // namespace bc
