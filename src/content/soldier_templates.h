#pragma once

#include "platform/engine/math.h"

namespace bc {

class World;

// Template names of the enemies, by kind (the index into the mission's enemy templates), and of
// what they fire and leave behind.
inline constexpr const char* soldier_template_name = "enemy_soldier";
inline constexpr const char* paratrooper_template_name = "enemy_paratrooper";
inline constexpr const char* vehicle_template_name = "enemy_vehicle";
inline constexpr const char* post_template_name = "enemy_post";
inline constexpr const char* enemy_bullet_template_name = "enemy_bullet";
inline constexpr const char* enemy_rocket_template_name = "enemy_rocket";
inline constexpr const char* blood_template_name = "soldier_blood";
inline constexpr const char* air_strike_blast_template_name = "air_strike_blast";
inline constexpr const char* enemy_kind_templates[] = {soldier_template_name, paratrooper_template_name,
                                                       vehicle_template_name, post_template_name};

// Outer radius of the invisible ring target laid over a soldier's body, in metres, and the
// height of its centre above the soldier's feet.
inline constexpr float soldier_ring_radius = 0.55f;
inline constexpr float soldier_ring_height = 1.15f;

// The player's volume that enemy bullets hurt it through: about a body below the eyes of the
// object tagged "Player". Its size decides how many of the soldiers' scattered bullets hit.
inline constexpr Vec3 player_hit_volume_size{1.0f, 1.4f, 1.4f};
inline constexpr Vec3 player_hit_volume_center{0.0f, -0.4f, 0.0f};

// Registers the enemy templates: foot soldier, paratrooper, vehicle with a mounted weapon and
// destructible post, each with an invisible ring target the rifle scores; the enemy bullet
// and rocket; the blood and air-strike effects.
//
// A soldier is an object tagged "enemy_soldier" on the layer the rifle's ray ignores, with a
// kinematic body without gravity and a trigger volume that the rifle's tracer enters; its
// children are the model, the muzzle, the blood point, the health bar (which faces the
// player), the marker arrow, a paratrooper's parachute, and the ring target: a child tagged
// "shooting_target", part of the soldier's body, its centre tagged "head", turned toward the
// player, which passes a scored hit on to the soldier as the tracer's damage.
void register_soldier_templates(World& world);

}  // namespace bc
