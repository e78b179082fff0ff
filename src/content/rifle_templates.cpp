#include "content/rifle_templates.h"

#include <array>
#include <stdexcept>
#include <string>

#include "platform/engine/world.h"
#include "platform/media/animation.h"
#include "platform/media/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "weapon/Gun.h"
#include "weapon/tracer_mover.h"

namespace bc {

namespace {

constexpr int projectile_layer = Gun::ignored_layer;
constexpr float tracer_radius = 0.05f;
constexpr float shell_mass = 0.02f;
const Vec3 shell_size{0.012f, 0.012f, 0.05f};
// The ejection port, to the right of and a little above the rifle's origin.
const Vec3 shell_port{0.06f, 0.03f, 0.1f};
constexpr float idle_length = 2.0f;
constexpr const char* golden_bullet_template_name = "golden_bullet";

// What sets the four rifles apart: handling and the lengths of their clips.
struct RifleModel {
    const char* name;
    float fire_rate;
    float cooldown;
    float kick;
    float shoot_clip;
    float bolt_clip;
    float reload_clip;
};

constexpr std::array<RifleModel, rifle_count> models{{
    {"Kestrel", 0.25f, 0.95f, 12.0f, 0.4f, 1.4f, 2.6f},
    {"Harrier", 0.22f, 0.85f, 10.0f, 0.35f, 1.25f, 2.3f},
    {"Falcon", 0.2f, 0.75f, 9.0f, 0.3f, 1.1f, 2.05f},
    {"Condor", 0.18f, 0.65f, 8.0f, 0.25f, 0.9f, 1.8f},
}};

Object& make_tracer(World& world) {
    Object& tracer = world.create(tracer_template_name);
    tracer.set_tag("Bullet");
    tracer.set_layer(projectile_layer);
    tracer.add<SphereCollider>(tracer_radius).set_trigger(true);
    RigidBody& body = tracer.add<RigidBody>();
    body.set_kinematic(true);
    body.set_use_gravity(false);
    tracer.add<tracer_mover>();
    return tracer;
}

Object& make_shell(World& world) {
    Object& shell = world.create(shell_template_name);
    shell.set_layer(projectile_layer);
    shell.add<BoxCollider>(shell_size);
    shell.add<RigidBody>(shell_mass);
    return shell;
}

void add_clips(Object& rifle, const RifleModel& model, const Gun& gun) {
    Animation& clips = rifle.add<Animation>();
    clips.add_clip({gun.IdlePose, idle_length, WrapMode::Loop});
    clips.add_clip({gun.ShootPose, model.shoot_clip, WrapMode::Once});
    clips.add_clip({gun.BoltPose, model.bolt_clip, WrapMode::Once});
    clips.add_clip({gun.ReloadPose, model.reload_clip, WrapMode::Once});
    clips.default_clip = gun.IdlePose;
}

}  // namespace

void register_rifle_templates(World& world) {
    world.templates().add(tracer_template_name, make_tracer);
    world.templates().add(shell_template_name, make_shell);
}

Object& make_rifle(World& world, int rifle_number) {
    if (rifle_number < 1 || rifle_number > rifle_count) {
        throw std::out_of_range("make_rifle: no rifle number " + std::to_string(rifle_number));
    }
    const RifleModel& model = models[static_cast<std::size_t>(rifle_number - 1)];
    world.begin_build();
    Object& rifle = world.create(model.name);
    rifle.set_tag("gun");
    Object& port = world.create("ShellSpawn", &rifle);
    port.transform().set_local_position(shell_port);

    Gun& gun = rifle.add<Gun>();
    gun.Bullets = tracer_template_name;
    gun.Shell = shell_template_name;
    gun.ShellSpawn = port.ref();
    gun.golden_bullet_obj = golden_bullet_template_name;
    gun.FireRate = model.fire_rate;
    gun.CooldownTime = model.cooldown;
    gun.KickPower = model.kick;
    gun.ZoomFOVLists = {40.0f, 30.0f, 20.0f, 10.0f};
    add_clips(rifle, model, gun);
    rifle.add<AudioSource>().play_on_awake = false;
    world.end_build();
    return rifle;
}

}  // namespace bc
