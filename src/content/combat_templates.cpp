/*
 * Supplies the builder functions behind three named templates. register_combat_templates gives
 * each builder to the world's templates under a name; a builder creates a root object of that
 * name, hangs components and children on it and returns the root. The rocket knows its explosion
 * only by template name, so the two are tied by a shared constant and not by a pointer.
 */
#include "content/combat_templates.h"

#include <memory>

#include "combat/Damage.h"
#include "combat/Explosion.h"
#include "combat/MoverMissile.h"
#include "combat/air_strike_movement.h"
#include "combat/store_item_controller.h"
#include "content/mesh_builder.h"
#include "content/soldier_art.h"
#include "platform/engine/world.h"
#include "platform/media/particle_effect.h"
#include "platform/media/renderer.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "weapon/tracer_mover.h"

namespace bc {

namespace {

// The jet flies this high above the line it is steered along, which passes through the player.
constexpr float jet_altitude = 35.0f;

constexpr Vec4 rocket_olive{0.32f, 0.36f, 0.22f, 1.0f};
constexpr Vec4 warhead_red{0.6f, 0.12f, 0.1f, 1.0f};

// A slim rocket half a unit long, nose along +Z.
void rocket(MeshBuilder& b) {
    // The cylinder ends at z 0.15, where the cone starts with the same radius of 0.05, so body and
    // warhead meet without a step.
    b.cylinder(Vec3(0.0f, 0.0f, -0.25f), Vec3(0.0f, 0.0f, 0.15f), 0.05f, 10, rocket_olive);
    b.cone(Vec3(0.0f, 0.0f, 0.15f), Vec3(0.0f, 0.0f, 0.27f), 0.05f, 0.0f, 10, warhead_red);
    // Two flat boxes crossed at the tail, one wide in x and one tall in y, make the four fins.
    b.box(Vec3(0.0f, 0.0f, -0.22f), Vec3(0.2f, 0.02f, 0.08f), rocket_olive);
    b.box(Vec3(0.0f, 0.0f, -0.22f), Vec3(0.02f, 0.2f, 0.08f), rocket_olive);
}

// The static is set on the first call only, so every rocket holds the same mesh and a change to it
// would show on all of them.
std::shared_ptr<Mesh> rocket_mesh() {
    static const std::shared_ptr<Mesh> mesh = mesh_on_first_use(rocket);
    return mesh;
}

// The movement sits on the root and the visible body on a child raised by jet_altitude, so the
// root can stay on the steered line while the jet is seen above it.
Object& make_jet(World& world) {
    Object& root = world.create(store_item_controller::jet_template);
    Object& model = world.create("jet_model", &root);
    model.transform().set_local_position(Vec3(0.0f, jet_altitude, 0.0f));
    add_jet_body(world, model);
    ParticleEffect& trail = world.create("jet_trail", &model).add<ParticleEffect>();
    // The offset is counted from the raised model and not from the root, so the trail starts
    // behind the body at the jet's own height.
    trail.transform().set_local_position(Vec3(0.0f, 0.0f, -6.3f));
    trail.lifetime = 0.6f;
    trail.emission_count = 24;
    trail.start_size = 0.7f;
    trail.start_color = Vec4(1.0f, 0.62f, 0.25f, 0.8f);
    trail.start_speed = 1.5f;
    trail.spread = 25.0f;
    root.add<air_strike_movement>();
    return root;
}

// Fire thrown out fast and short-lived, and smoke that rises slower and lingers.
Object& make_rocket_explosion(World& world) {
    Object& root = world.create(rocket_explosion_template_name);
    ParticleEffect& smoke = root.add<ParticleEffect>();
    smoke.lifetime = 1.8f;
    smoke.emission_count = 36;
    smoke.start_size = 0.9f;
    smoke.start_color = Vec4(0.32f, 0.30f, 0.28f, 0.75f);
    smoke.start_speed = 2.5f;
    smoke.gravity = Vec3(0.0f, 1.2f, 0.0f);
    // The smoke sits on the root and lives 1.8 against the fire's 0.5, so tying the end to the
    // smoke does not cut the fire short.
    smoke.destroy_when_done = true;
    ParticleEffect& fire = world.create("fire", &root).add<ParticleEffect>();
    fire.lifetime = 0.5f;
    fire.emission_count = 48;
    fire.start_size = 0.6f;
    fire.start_color = Vec4(1.0f, 0.58f, 0.16f, 1.0f);
    fire.start_speed = 7.0f;
    Explosion& blast = root.add<Explosion>();
    blast.Force = 400;
    blast.Radius = 8;
    return root;
}

Object& make_player_rocket(World& world) {
    Object& root = world.create(player_rocket_template_name);
    root.set_tag("Bullet");
    // The layer is the one tracer_mover uses, so whatever is set for that layer holds for rockets
    // too.
    root.set_layer(tracer_mover::own_layer);
    root.add<SphereCollider>(0.12f);
    root.add<RigidBody>(1.0f).set_use_gravity(false);
    root.add<Renderer>().mesh = rocket_mesh();
    MoverMissile& mover = root.add<MoverMissile>();
    mover.Speed = 60.0f;
    mover.SpeedMax = 140.0f;
    mover.SpeedMult = 60.0f;
    mover.Noise = Vec3(0.5f);
    Damage& damage = root.add<Damage>();
    // Inside the class Damage its own name means the class, so the field of the same name has to
    // be reached through the base, DamageBase.
    damage.DamageBase::Damage = 100;
    damage.Explosive = true;
    damage.is_rocket = true;
    damage.Effect = rocket_explosion_template_name;
    return root;
}

}  // namespace

void register_combat_templates(World& world) {
    world.templates().add(store_item_controller::jet_template, make_jet);
    world.templates().add(rocket_explosion_template_name, make_rocket_explosion);
    world.templates().add(player_rocket_template_name, make_player_rocket);
}

}  // namespace bc
