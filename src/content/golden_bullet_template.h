#pragma once

namespace bc {

class World;

inline constexpr const char* golden_bullet_template_name = "golden_bullet";

// Registers the template "golden_bullet": the bullet camera the rifle creates for a ring hit
// of 10 or more, with its ride camera, barrel, muzzle flash and sounds.
void register_golden_bullet_template(World& world);

}  // namespace bc
