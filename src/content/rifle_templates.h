#pragma once

#include <cstdint>
#include <memory>

namespace bc {

class Mesh;
class Object;
class World;

inline constexpr const char* tracer_template_name = "Bullet";
inline constexpr const char* shell_template_name = "Shell";
inline constexpr int rifle_count = 4;
// The layer of the rifle models: only the rifle's own view camera draws it, over the scene, so
// the rifle never pokes into the scope or the bullet camera's picture.
inline constexpr int gun_view_layer = 10;
inline constexpr std::uint32_t gun_view_layers = 1u << gun_view_layer;

// Registers the tracer ("Bullet": tag "Bullet", a small trigger sphere on a kinematic body,
// flown by tracer_mover) and the cartridge case ("Shell": a small box on a light body). Both
// sit on the physics layer the shot ray passes through.
void register_rifle_templates(World& world);

// Rifle number 1..4 of the weapon selection: an object tagged "gun" with its Gun, its clips,
// an audio source and a "ShellSpawn" child on its right. Build it inside a scene (or place it
// before the scene starts): the rifle takes its resting pose from where it is when it wakes.
// Throws std::out_of_range for another number.
Object& make_rifle(World& world, int rifle_number);

// The model and the name of rifle number 1..4, shared with the weapon selection's showcase.
// Throw std::out_of_range for another number.
std::shared_ptr<Mesh> rifle_mesh(int rifle_number);
const char* rifle_name(int rifle_number);

}  // namespace bc
