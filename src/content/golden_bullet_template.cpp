#include "content/golden_bullet_template.h"

#include <memory>
#include <utility>

#include "content/mesh_builder.h"
#include "content/rifle_templates.h"
#include "content/sound_synth.h"
#include "platform/engine/world.h"
#include "platform/media/animation.h"
#include "platform/media/audio_source.h"
#include "platform/media/camera.h"
#include "platform/media/particle_effect.h"
#include "platform/media/renderer.h"
#include "weapon/fade_in_out.h"
#include "weapon/goBack_to_player.h"
#include "weapon/golden_bullet_sounds.h"
#include "weapon/golden_bullet_starter.h"
#include "weapon/golden_effect_controller.h"

namespace bc {

namespace {

// The flight lasts the clip's length / 14.5 of game time: 10 s gives about 0.7 s, long enough
// for the golden tint to rise to half opacity before the bullet arrives.
constexpr float cam_clip_length = 10.0f;
// Above the view camera (0) and the gun view (1): the player watches the flight through it.
constexpr float ride_camera_depth = 2.0f;
constexpr Vec3 ride_camera_offset{0.12f, 0.04f, -0.5f};
constexpr Vec4 bullet_gold{0.95f, 0.75f, 0.25f, 1.0f};
constexpr Vec4 tint_gold{1.0f, 0.8f, 0.3f, 0.0f};

constexpr Vec4 case_brass{0.88f, 0.68f, 0.30f, 1.0f};
constexpr Vec4 tip_copper{0.85f, 0.45f, 0.22f, 1.0f};

// A cartridge along +Z: the brass case with its rim, body, shoulder and neck, and the copper
// bullet with its pointed ogive tip in front. Made once and shared by every golden bullet.
std::shared_ptr<Mesh> bullet_mesh() {
    static const std::shared_ptr<Mesh> mesh = mesh_on_first_use([](MeshBuilder& b) {
        constexpr float r = 0.01f;
        constexpr int segments = 20;
        const Vec2 brass_case[] = {{0.0f, r * 1.02f}, {0.004f, r * 1.02f}, {0.0045f, r * 0.85f}, {0.007f, r * 0.85f},
                                   {0.0075f, r},      {0.046f, r * 0.95f}, {0.052f, r * 0.66f},  {0.062f, r * 0.6f}};
        const Vec2 ogive[] = {{0.0f, r * 0.56f},   {0.008f, r * 0.56f}, {0.016f, r * 0.5f},  {0.022f, r * 0.4f},
                              {0.027f, r * 0.28f}, {0.031f, r * 0.14f}, {0.033f, r * 0.04f}, {0.0335f, 0.0f}};
        b.lathe(Vec3(0.0f, 0.0f, -0.045f), math::forward, brass_case, segments, case_brass);
        b.lathe(Vec3(0.0f, 0.0f, 0.008f), math::forward, ogive, segments, tip_copper);
    });
    return mesh;
}

Object& make_ride_camera(World& world, Object& root) {
    Object& cam = world.create("cam_object", &root);
    // Just behind and beside the bullet, turned onto it: the bullet stays in the middle of the
    // picture for the whole flight, as a kill camera shows it.
    cam.transform().set_local_position(ride_camera_offset);
    cam.transform().set_local_rotation(math::look_rotation(-ride_camera_offset));
    auto& camera = cam.add<Camera>();
    camera.depth = ride_camera_depth;
    camera.field_of_view = 40.0f;
    camera.near_clip = 0.05f;
    camera.culling_mask = ~gun_view_layers;
    auto& anim = cam.add<Animation>();
    anim.play_automatically = false;
    anim.add_clip({golden_effect_controller::cam_clip, cam_clip_length});
    cam.add<goBack_to_player>();
    return cam;
}

// The flash and the smoke the slow-motion shot leaves at the muzzle; they burst when the muzzle
// is shown at the launch.
void add_muzzle_blast(World& world, Object& muzzle) {
    ParticleEffect& flash = muzzle.add<ParticleEffect>();
    flash.lifetime = 0.25f;
    flash.emission_count = 14;
    flash.start_size = 0.09f;
    flash.start_color = Vec4(1.0f, 0.82f, 0.35f, 0.9f);
    flash.start_speed = 1.2f;
    flash.spread = 25.0f;
    ParticleEffect& smoke = world.create("muzzle_smoke", &muzzle).add<ParticleEffect>();
    smoke.lifetime = 0.9f;
    smoke.emission_count = 18;
    smoke.start_size = 0.12f;
    smoke.start_color = Vec4(0.78f, 0.76f, 0.72f, 0.45f);
    smoke.start_speed = 0.5f;
    smoke.spread = 60.0f;
    smoke.gravity = Vec3(0.0f, 0.15f, 0.0f);
}

Object& make_golden_bullet(World& world) {
    world.begin_build();
    Object& root = world.create(golden_bullet_template_name);
    // The speaker comes first so it is awake when the starter plays the fire sound.
    Object& speaker = world.create("audio_player", &root);
    auto& source = speaker.add<AudioSource>();
    source.play_on_awake = false;
    Object& cam = make_ride_camera(world, root);
    Object& barrel = world.create("barrel_obj", &root);
    barrel.transform().set_local_position(Vec3(0.0f, 0.0f, -0.2f));
    Object& muzzle = world.create("muzzle", &root);
    muzzle.transform().set_local_position(Vec3(0.0f, 0.0f, 0.05f));
    add_muzzle_blast(world, muzzle);
    muzzle.set_active(false);

    auto& body = root.add<Renderer>();
    body.mesh = bullet_mesh();
    body.color = bullet_gold;
    body.set_color(fade_in_out::tint_name, tint_gold);
    auto& controller = root.add<golden_effect_controller>();
    controller.cam_object = cam.ref();
    auto& starter = root.add<golden_bullet_starter>();
    starter.barrel_obj = barrel.ref();
    starter.muzzle = muzzle.ref();
    auto& sounds = root.add<golden_bullet_sounds>();
    sounds.bullet_fire_sound = game_sound(GameSound::golden_fire);
    sounds.bullet_moving_sound = game_sound(GameSound::golden_flight);
    sounds.bullet_hit_sound = game_sound(GameSound::golden_hit);
    sounds.audio_player = source.ref<AudioSource>();
    auto& fade = root.add<fade_in_out>();
    fade.render_to_fade = body.ref<Renderer>();
    world.end_build();
    return root;
}

}  // namespace

void register_golden_bullet_template(World& world) { world.templates().add(golden_bullet_template_name, make_golden_bullet); }

}  // namespace bc
