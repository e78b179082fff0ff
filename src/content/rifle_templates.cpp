#include "content/rifle_templates.h"

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "content/golden_bullet_template.h"
#include "content/mesh_builder.h"
#include "combat/Damage.h"
#include "content/sound_synth.h"
#include "platform/engine/world.h"
#include "platform/media/animation.h"
#include "platform/media/audio_source.h"
#include "platform/media/renderer.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "weapon/Gun.h"
#include "weapon/tracer_mover.h"

namespace bc {

namespace {

constexpr int projectile_layer = Gun::ignored_layer;
constexpr float tracer_radius = 0.05f;
constexpr int tracer_damage = 100;
constexpr float shell_mass = 0.02f;
const Vec3 shell_size{0.012f, 0.012f, 0.05f};
// The model sits this far ahead of and below the rifle's origin, so the rifle rests in the lower
// right of the gun view without filling it.
const Vec3 model_offset{0.0f, -0.02f, 0.14f};
// The ejection port, just right of the receiver's ejection window.
const Vec3 shell_port = model_offset + Vec3(0.04f, 0.015f, 0.08f);
constexpr float idle_length = 2.0f;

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

// Finishes of the rifle models.
constexpr Vec4 blued_steel{0.11f, 0.12f, 0.15f, 1.0f};
constexpr Vec4 dark_steel{0.17f, 0.17f, 0.18f, 1.0f};
constexpr Vec4 scope_black{0.05f, 0.05f, 0.06f, 1.0f};
constexpr Vec4 lens_glass{0.10f, 0.20f, 0.32f, 1.0f};
constexpr Vec4 walnut{0.40f, 0.21f, 0.09f, 1.0f};
constexpr Vec4 walnut_dark{0.27f, 0.13f, 0.05f, 1.0f};
constexpr Vec4 synthetic_black{0.13f, 0.13f, 0.14f, 1.0f};
constexpr Vec4 rubber{0.04f, 0.04f, 0.04f, 1.0f};
constexpr Vec4 desert_tan{0.70f, 0.58f, 0.40f, 1.0f};
constexpr Vec4 tan_dark{0.52f, 0.42f, 0.28f, 1.0f};
constexpr Vec4 olive{0.29f, 0.32f, 0.19f, 1.0f};
constexpr Vec4 olive_dark{0.20f, 0.22f, 0.13f, 1.0f};
constexpr Vec4 brass{0.86f, 0.64f, 0.26f, 1.0f};
constexpr Vec4 tracer_glow{1.0f, 0.86f, 0.45f, 0.9f};
constexpr int barrel_segments = 16;
constexpr int scope_segments = 20;
// The bore runs along +Z through the rifle's origin; the receiver spans this much of it.
constexpr float receiver_back = -0.06f;
constexpr float receiver_front = 0.22f;

struct ScopeLook {
    float height;     // of the tube's axis above the bore
    float start;      // z of the eyepiece
    float length;
    float tube;       // radii of the tube, the eyepiece and the objective bell
    float eyepiece;
    float objective;
    Vec4 finish;
};

void add_receiver(MeshBuilder& b, const Vec4& metal) {
    const float length = receiver_front - receiver_back;
    b.box(Vec3(0.0f, 0.0f, receiver_back + length * 0.5f), Vec3(0.044f, 0.05f, length), metal);
    // Bolt: the body on the right with its handle and knob.
    b.cylinder(Vec3(0.02f, 0.012f, -0.09f), Vec3(0.02f, 0.012f, 0.02f), 0.009f, 10, dark_steel);
    b.cylinder(Vec3(0.022f, 0.012f, -0.04f), Vec3(0.062f, -0.012f, -0.05f), 0.005f, 8, dark_steel);
    b.sphere(Vec3(0.066f, -0.015f, -0.05f), Vec3(0.012f), 6, 10, dark_steel);
    // Trigger and its guard.
    b.box(Vec3(0.0f, -0.05f, 0.0f), Vec3(0.006f, 0.03f, 0.008f), dark_steel);
    b.box(Vec3(0.0f, -0.068f, 0.005f), Vec3(0.014f, 0.006f, 0.075f), metal);
}

void add_barrel(MeshBuilder& b, float length, float base_radius, float tip_radius, const Vec4& metal) {
    const Vec2 profile[] = {{0.0f, base_radius * 1.25f},
                            {0.05f, base_radius * 1.25f},
                            {0.07f, base_radius},
                            {length, tip_radius}};
    b.lathe(Vec3(0.0f, 0.0f, receiver_front), math::forward, profile, barrel_segments, metal);
    // The dark bore at the crown.
    b.annulus(Vec3(0.0f, 0.0f, receiver_front + length + 0.0005f), math::forward, 0.0f, tip_radius * 0.45f, 10, rubber);
}

void add_scope(MeshBuilder& b, const ScopeLook& s) {
    const float l = s.length;
    const Vec2 profile[] = {{0.0f, s.eyepiece},          {0.06f, s.eyepiece},         {0.09f, s.tube},
                            {l - 0.11f, s.tube},         {l - 0.05f, s.objective},    {l, s.objective}};
    const Vec3 back{0.0f, s.height, s.start};
    b.lathe(back, math::forward, profile, scope_segments, s.finish);
    b.annulus(back + Vec3(0.0f, 0.0f, l + 0.0005f), math::forward, 0.0f, s.objective * 0.85f, scope_segments, lens_glass);
    b.annulus(back - Vec3(0.0f, 0.0f, 0.0005f), -math::forward, 0.0f, s.eyepiece * 0.8f, scope_segments, lens_glass);
    // Elevation turret on top, windage on the right, at the middle of the tube.
    const Vec3 middle = back + Vec3(0.0f, 0.0f, l * 0.45f);
    b.cylinder(middle, middle + Vec3(0.0f, s.tube + 0.02f, 0.0f), 0.012f, 12, s.finish);
    b.cylinder(middle, middle + Vec3(s.tube + 0.018f, 0.0f, 0.0f), 0.011f, 12, s.finish);
    // Two rings down to the receiver.
    for (float z : {s.start + l * 0.3f, s.start + l * 0.62f}) {
        const float z_on_receiver = std::clamp(z, receiver_back + 0.02f, receiver_front - 0.02f);
        b.box(Vec3(0.0f, s.height * 0.5f + 0.012f, z_on_receiver), Vec3(0.026f, s.height - 0.02f, 0.018f), s.finish);
    }
}

void add_magazine(MeshBuilder& b, const Vec4& finish, float depth) {
    b.box(Vec3(0.0f, -0.025f - depth * 0.5f, 0.11f), Vec3(0.034f, depth, 0.085f), finish);
}

void add_bipod(MeshBuilder& b, float z, const Vec4& finish) {
    const Vec3 hinge{0.0f, -0.055f, z};
    b.box(hinge, Vec3(0.05f, 0.02f, 0.03f), finish);
    for (float side : {-1.0f, 1.0f}) {
        // Folded forward along the barrel, as carried.
        const Vec3 foot = hinge + Vec3(side * 0.025f, -0.035f, 0.17f);
        b.cylinder(hinge + Vec3(side * 0.015f, 0.0f, 0.0f), foot, 0.007f, 8, finish);
        b.sphere(foot, Vec3(0.012f, 0.008f, 0.012f), 4, 8, rubber);
    }
}

// A cylinder with its side ports cut as dark slots.
void add_muzzle_brake(MeshBuilder& b, float at, float radius, float length, const Vec4& metal) {
    b.cylinder(Vec3(0.0f, 0.0f, at), Vec3(0.0f, 0.0f, at + length), radius, barrel_segments, metal);
    for (int port = 0; port < 3; ++port) {
        const float z = at + length * (0.22f + 0.26f * static_cast<float>(port));
        b.box(Vec3(0.0f, 0.0f, z), Vec3(radius * 2.08f, radius * 1.3f, length * 0.12f), rubber);
    }
}

// Rifle 1: a classic hunting stock in walnut, blued barrel and a slim scope.
void kestrel(MeshBuilder& b) {
    add_receiver(b, blued_steel);
    add_barrel(b, 0.56f, 0.012f, 0.0085f, blued_steel);
    add_scope(b, {0.062f, -0.04f, 0.32f, 0.0125f, 0.018f, 0.022f, scope_black});
    b.box(Vec3(0.0f, -0.032f, 0.2f), Vec3(0.052f, 0.05f, 0.4f), walnut);            // forend
    b.box(Vec3(0.0f, -0.05f, 0.405f), Vec3(0.046f, 0.036f, 0.012f), walnut_dark);   // forend tip
    b.set_frame(Vec3(0.0f, -0.045f, -0.12f), Vec3(14.0f, 0.0f, 0.0f));
    b.box(Vec3(0.0f), Vec3(0.04f, 0.06f, 0.14f), walnut);                            // wrist
    b.set_frame(Vec3(0.0f, -0.08f, -0.33f), Vec3(4.0f, 0.0f, 0.0f));
    b.box(Vec3(0.0f), Vec3(0.046f, 0.13f, 0.28f), walnut);                           // butt
    b.box(Vec3(0.0f, 0.0f, -0.146f), Vec3(0.048f, 0.135f, 0.014f), rubber);          // recoil pad
    b.reset_frame();
}

// Rifle 2: a black tactical chassis with a rail, a skeleton stock and a long scope.
void harrier(MeshBuilder& b) {
    add_receiver(b, synthetic_black);
    add_barrel(b, 0.6f, 0.012f, 0.011f, dark_steel);
    add_scope(b, {0.07f, -0.08f, 0.42f, 0.014f, 0.02f, 0.026f, scope_black});
    b.box(Vec3(0.0f, -0.01f, 0.33f), Vec3(0.05f, 0.055f, 0.24f), synthetic_black);   // free-float handguard
    for (int slot = 0; slot < 5; ++slot) {
        b.box(Vec3(0.0266f, -0.01f, 0.24f + 0.045f * static_cast<float>(slot)), Vec3(0.002f, 0.03f, 0.02f), rubber);
    }
    add_magazine(b, synthetic_black, 0.07f);
    b.set_frame(Vec3(0.0f, -0.07f, -0.05f), Vec3(-18.0f, 0.0f, 0.0f));
    b.box(Vec3(0.0f), Vec3(0.03f, 0.09f, 0.04f), rubber);                            // pistol grip
    b.reset_frame();
    b.box(Vec3(0.0f, 0.0f, -0.24f), Vec3(0.03f, 0.022f, 0.36f), synthetic_black);     // upper stock rail
    b.box(Vec3(0.0f, -0.085f, -0.27f), Vec3(0.026f, 0.018f, 0.3f), synthetic_black); // lower stock rail
    b.box(Vec3(0.0f, 0.03f, -0.26f), Vec3(0.036f, 0.03f, 0.14f), synthetic_black);    // cheek riser
    b.box(Vec3(0.0f, -0.04f, -0.425f), Vec3(0.05f, 0.14f, 0.02f), rubber);           // butt plate
}

// Rifle 3: desert tan with a muzzle brake and a folding bipod.
void falcon(MeshBuilder& b) {
    add_receiver(b, tan_dark);
    add_barrel(b, 0.52f, 0.013f, 0.011f, tan_dark);
    add_muzzle_brake(b, receiver_front + 0.52f, 0.017f, 0.075f, tan_dark);
    add_scope(b, {0.066f, -0.05f, 0.34f, 0.015f, 0.02f, 0.025f, tan_dark});
    b.box(Vec3(0.0f, -0.03f, 0.2f), Vec3(0.058f, 0.055f, 0.38f), desert_tan);          // forend
    add_bipod(b, 0.36f, scope_black);
    add_magazine(b, scope_black, 0.055f);
    b.set_frame(Vec3(0.0f, -0.05f, -0.13f), Vec3(18.0f, 0.0f, 0.0f));
    b.box(Vec3(0.0f), Vec3(0.045f, 0.07f, 0.16f), desert_tan);                          // wrist
    b.set_frame(Vec3(0.0f, -0.075f, -0.33f));
    b.box(Vec3(0.0f), Vec3(0.05f, 0.14f, 0.26f), desert_tan);                           // butt
    b.box(Vec3(0.0f, 0.085f, 0.0f), Vec3(0.042f, 0.03f, 0.16f), tan_dark);              // cheek piece
    b.box(Vec3(0.0f, 0.0f, -0.137f), Vec3(0.052f, 0.145f, 0.014f), rubber);
    b.reset_frame();
}

// Rifle 4: olive drab, heavy, with a thick barrel and a big scope.
void condor(MeshBuilder& b) {
    add_receiver(b, olive_dark);
    add_barrel(b, 0.58f, 0.018f, 0.017f, dark_steel);
    add_muzzle_brake(b, receiver_front + 0.58f, 0.022f, 0.06f, dark_steel);
    add_scope(b, {0.08f, -0.07f, 0.4f, 0.019f, 0.024f, 0.034f, olive_dark});
    b.box(Vec3(0.0f, -0.035f, 0.21f), Vec3(0.07f, 0.065f, 0.42f), olive);              // wide forend
    add_magazine(b, olive_dark, 0.08f);
    b.set_frame(Vec3(0.0f, -0.075f, -0.06f), Vec3(-15.0f, 0.0f, 0.0f));
    b.box(Vec3(0.0f), Vec3(0.035f, 0.1f, 0.045f), olive_dark);                          // pistol grip
    b.reset_frame();
    b.box(Vec3(0.0f, -0.03f, -0.27f), Vec3(0.058f, 0.14f, 0.36f), olive);              // heavy butt
    b.box(Vec3(0.0f, 0.045f, -0.25f), Vec3(0.05f, 0.03f, 0.2f), olive_dark);          // cheek rest
    b.box(Vec3(0.0f, -0.12f, -0.34f), Vec3(0.02f, 0.05f, 0.02f), olive_dark);          // monopod
    b.box(Vec3(0.0f, -0.03f, -0.457f), Vec3(0.06f, 0.145f, 0.016f), rubber);
}

// A thin glowing streak trailing behind the tracer's head. Made once and shared by every tracer.
std::shared_ptr<Mesh> tracer_mesh() {
    static const std::shared_ptr<Mesh> mesh = mesh_on_first_use([](MeshBuilder& b) {
        b.cone(Vec3(0.0f, 0.0f, -1.2f), Vec3(0.0f, 0.0f, 0.0f), 0.004f, 0.012f, 8, Vec4(1.0f));
    });
    return mesh;
}

// The cartridge case, made once and shared by every ejected shell.
std::shared_ptr<Mesh> shell_mesh() {
    static const std::shared_ptr<Mesh> mesh = mesh_on_first_use([](MeshBuilder& b) {
        const float half = shell_size.z * 0.5f;
        const float r = shell_size.x * 0.5f;
        const Vec2 profile[] = {{0.0f, r}, {0.004f, r}, {0.005f, r * 0.85f}, {0.007f, r * 0.9f},
                                {shell_size.z * 0.72f, r * 0.92f}, {shell_size.z * 0.8f, r * 0.6f}, {shell_size.z, r * 0.58f}};
        b.lathe(Vec3(0.0f, 0.0f, -half), math::forward, profile, 12, brass);
    });
    return mesh;
}

Object& make_tracer(World& world) {
    Object& tracer = world.create(tracer_template_name);
    tracer.set_tag("Bullet");
    tracer.set_layer(projectile_layer);
    tracer.add<SphereCollider>(tracer_radius).set_trigger(true);
    RigidBody& body = tracer.add<RigidBody>();
    body.set_kinematic(true);
    body.set_use_gravity(false);
    tracer.add<tracer_mover>();
    // What a soldier takes when the tracer enters it: one good hit kills. Boards are scored by
    // the rifle's ray and never feel it.
    tracer.add<Damage>().DamageBase::Damage = tracer_damage;
    // Tinted: drawn see-through and unlit, so the streak glows.
    Renderer& streak = tracer.add<Renderer>();
    streak.mesh = tracer_mesh();
    streak.set_color("_TintColor", tracer_glow);
    return tracer;
}

Object& make_shell(World& world) {
    Object& shell = world.create(shell_template_name);
    shell.set_layer(projectile_layer);
    shell.add<BoxCollider>(shell_size);
    shell.add<RigidBody>(shell_mass);
    shell.add<Renderer>().mesh = shell_mesh();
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

// Each rifle's model, made once and shared by every scene, since a mesh never changes once made.
std::shared_ptr<Mesh> rifle_mesh(int rifle_number) {
    if (rifle_number < 1 || rifle_number > rifle_count) {
        throw std::out_of_range("rifle_mesh: no rifle number " + std::to_string(rifle_number));
    }
    static const std::array<std::shared_ptr<Mesh>, rifle_count> meshes{
        mesh_on_first_use(kestrel), mesh_on_first_use(harrier), mesh_on_first_use(falcon), mesh_on_first_use(condor)};
    return meshes[static_cast<std::size_t>(rifle_number - 1)];
}

const char* rifle_name(int rifle_number) {
    if (rifle_number < 1 || rifle_number > rifle_count) {
        throw std::out_of_range("rifle_name: no rifle number " + std::to_string(rifle_number));
    }
    return models[static_cast<std::size_t>(rifle_number - 1)].name;
}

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
    Object& model_view = world.create("model", &rifle);
    model_view.transform().set_local_position(model_offset);
    model_view.set_layer(gun_view_layer);
    model_view.add<Renderer>().mesh = rifle_mesh(rifle_number);

    Gun& gun = rifle.add<Gun>();
    gun.Bullets = tracer_template_name;
    gun.Shell = shell_template_name;
    gun.ShellSpawn = port.ref();
    gun.golden_bullet_obj = golden_bullet_template_name;
    gun.FireRate = model.fire_rate;
    gun.CooldownTime = model.cooldown;
    gun.KickPower = model.kick;
    gun.ZoomFOVLists = {40.0f, 30.0f, 20.0f, 10.0f};
    gun.SoundGunFire = game_sound(GameSound::gunshot);
    gun.SoundBoltStart = game_sound(GameSound::bolt_start);
    gun.SoundBoltEnd = game_sound(GameSound::bolt_end);
    gun.SoundReloadStart = game_sound(GameSound::reload_start);
    gun.SoundReloadEnd = game_sound(GameSound::reload_end);
    add_clips(rifle, model, gun);
    rifle.add<AudioSource>().play_on_awake = false;
    world.end_build();
    return rifle;
}

}  // namespace bc
