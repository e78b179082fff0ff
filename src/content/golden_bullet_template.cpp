#include "content/golden_bullet_template.h"

#include <memory>

#include "platform/engine/world.h"
#include "platform/media/animation.h"
#include "platform/media/audio_source.h"
#include "platform/media/camera.h"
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
constexpr Vec4 bullet_gold{0.95f, 0.75f, 0.25f, 1.0f};
constexpr Vec4 tint_gold{1.0f, 0.8f, 0.3f, 0.0f};

// A slim double pyramid along +Z: the bullet's body.
std::shared_ptr<Mesh> bullet_mesh() {
    auto mesh = std::make_shared<Mesh>();
    constexpr float r = 0.01f;
    mesh->positions = {{0.0f, 0.0f, 0.04f}, {r, 0.0f, 0.0f}, {0.0f, r, 0.0f}, {-r, 0.0f, 0.0f},
                       {0.0f, -r, 0.0f},    {0.0f, 0.0f, -0.03f}};
    mesh->indices = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 5, 2, 1, 5, 3, 2, 5, 4, 3, 5, 1, 4};
    return mesh;
}

std::shared_ptr<const AudioClip> sound(const char* name, float length) {
    return std::make_shared<const AudioClip>(AudioClip{name, length});
}

Object& make_ride_camera(World& world, Object& root) {
    Object& cam = world.create("cam_object", &root);
    cam.transform().set_local_position(Vec3(0.12f, 0.04f, -0.5f));
    auto& camera = cam.add<Camera>();
    camera.depth = ride_camera_depth;
    camera.field_of_view = 40.0f;
    camera.near_clip = 0.05f;
    auto& anim = cam.add<Animation>();
    anim.play_automatically = false;
    anim.add_clip({golden_effect_controller::cam_clip, cam_clip_length});
    cam.add<goBack_to_player>();
    return cam;
}

Object& make_golden_bullet(World& world) {
    world.begin_build();
    Object& root = world.create("golden_bullet");
    // The speaker comes first so it is awake when the starter plays the fire sound.
    Object& speaker = world.create("audio_player", &root);
    auto& source = speaker.add<AudioSource>();
    source.play_on_awake = false;
    Object& cam = make_ride_camera(world, root);
    Object& barrel = world.create("barrel_obj", &root);
    barrel.transform().set_local_position(Vec3(0.0f, 0.0f, -0.2f));
    Object& muzzle = world.create("muzzle", &root);
    muzzle.transform().set_local_position(Vec3(0.0f, 0.0f, 0.05f));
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
    sounds.bullet_fire_sound = sound("golden_bullet_fire", 1.2f);
    sounds.bullet_moving_sound = sound("golden_bullet_moving", 2.5f);
    sounds.bullet_hit_sound = sound("golden_bullet_hit", 0.8f);
    sounds.audio_player = source.ref<AudioSource>();
    auto& fade = root.add<fade_in_out>();
    fade.render_to_fade = body.ref<Renderer>();
    world.end_build();
    return root;
}

}  // namespace

void register_golden_bullet_template(World& world) { world.templates().add("golden_bullet", make_golden_bullet); }

}  // namespace bc
