/*
 * Builds the low-poly soldiers, vehicles, jet, projectiles and health bars in code, and sets up
 * the particle effects of combat. Shape functions describe a model to a MeshBuilder, shared_mesh
 * keeps one mesh per key, and add_part hangs it on a new child object. The add_ functions assemble
 * those children under a root supplied by the caller and mostly return the parts that other code
 * has to move or show. For soldiers, the Animation holds the clips while soldier_pose moves the
 * joints, so each joint is a separate object with its origin at the pivot.
 */
#include "content/soldier_art.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <tuple>
#include <utility>

#include "content/face_camera.h"
#include "content/mesh_builder.h"
#include "content/soldier_pose.h"
#include "platform/engine/world.h"
#include "platform/media/animation.h"
#include "platform/media/particle_effect.h"
#include "platform/media/renderer.h"

namespace bc {

namespace {

// Indexed by SoldierLook::uniform. The size comes from soldier_uniforms, so a new shade needs that
// count raised too.
constexpr std::array<Vec4, soldier_uniforms> uniform_colours{{
    {0.33f, 0.37f, 0.20f, 1.0f},  // olive
    {0.56f, 0.49f, 0.32f, 1.0f},  // khaki
    {0.35f, 0.40f, 0.34f, 1.0f},  // grey-green
}};
constexpr std::array<Vec4, soldier_skins> skin_colours{{
    {0.93f, 0.76f, 0.62f, 1.0f},
    {0.76f, 0.56f, 0.40f, 1.0f},
    {0.45f, 0.32f, 0.22f, 1.0f},
}};
constexpr Vec4 webbing{0.22f, 0.20f, 0.14f, 1.0f};
constexpr Vec4 boot_black{0.09f, 0.08f, 0.07f, 1.0f};
constexpr Vec4 gun_metal{0.13f, 0.13f, 0.14f, 1.0f};
constexpr Vec4 gun_wood{0.40f, 0.26f, 0.14f, 1.0f};
constexpr Vec4 canopy_colour{0.86f, 0.84f, 0.74f, 1.0f};
constexpr Vec4 canopy_band{0.45f, 0.50f, 0.30f, 1.0f};
constexpr Vec4 cord_colour{0.70f, 0.68f, 0.60f, 1.0f};
constexpr Vec4 jeep_drab{0.30f, 0.34f, 0.20f, 1.0f};
constexpr Vec4 jeep_dark{0.20f, 0.22f, 0.14f, 1.0f};
constexpr Vec4 tyre_black{0.08f, 0.08f, 0.08f, 1.0f};
constexpr Vec4 glass{0.35f, 0.45f, 0.55f, 1.0f};
constexpr Vec4 jet_grey{0.64f, 0.67f, 0.70f, 1.0f};
constexpr Vec4 jet_dark{0.42f, 0.44f, 0.47f, 1.0f};
constexpr Vec4 tracer_yellow{1.0f, 0.86f, 0.35f, 1.0f};
constexpr Vec4 rocket_olive{0.36f, 0.40f, 0.26f, 1.0f};
constexpr Vec4 warhead_grey{0.45f, 0.45f, 0.44f, 1.0f};
constexpr Vec4 flame_orange{1.0f, 0.55f, 0.12f, 1.0f};
constexpr Vec4 flash_yellow{1.0f, 0.90f, 0.45f, 1.0f};
constexpr Vec4 bar_back{0.08f, 0.08f, 0.08f, 1.0f};
constexpr Vec4 bar_front{0.85f, 0.12f, 0.10f, 1.0f};

// Scales the colour channels and leaves alpha as it was.
Vec4 darker(const Vec4& c, float f) { return Vec4(Vec3(c) * f, c.a); }

// Where the parts hang, in their parents' space (the soldier faces +z, its feet on y = 0).
constexpr float hip_height = 0.92f;
// Measured from the hip pivot, not the feet: the neck is 0.92 + 0.57 = 1.49 above the ground.
const Vec3 neck{0.0f, 0.57f, 0.0f};
const Vec3 left_shoulder{-0.27f, 0.52f, 0.0f};
const Vec3 right_shoulder{0.27f, 0.52f, 0.0f};
const Vec3 left_hip{-0.11f, 0.0f, 0.0f};
const Vec3 right_hip{0.11f, 0.0f, 0.0f};
// The rifle where it is aimed from the shoulder; the clips move it from here.
const Vec3 rifle_at{0.12f, 0.44f, 0.2f};
// In the rifle's space. The barrel is drawn to this same point, so the muzzle object stays on its
// tip.
const Vec3 muzzle_at{0.0f, 0.01f, 0.86f};
// Subtracting the hip height turns a height above the feet into one above the pivot: 1.3 - 0.92 =
// 0.38. The z offset brings the point to the front of the torso.
const Vec3 chest{0.0f, soldier_chest_height - hip_height, 0.14f};

// Meshes are shared by every body of the same look, so a squad costs one mesh of each part.
using MeshKey = std::tuple<int, int, int>;  // part, uniform, skin
// Returns the mesh stored under the key, or stores a new one built from the recipe. When the key
// is already known the recipe is ignored, so whatever changes the shape or colours must be part of
// the key. The map holds its own reference, which keeps a mesh alive after the last body using it
// is gone.
std::shared_ptr<Mesh> shared_mesh(const MeshKey& key, const std::function<void(MeshBuilder&)>& recipe) {
    static std::map<MeshKey, std::shared_ptr<Mesh>> meshes;
    auto found = meshes.find(key);
    if (found != meshes.end()) return found->second;
    return meshes.emplace(key, mesh_on_first_use(recipe)).first->second;
}

// These values are the first element of a MeshKey; two different shapes under one value could end
// up sharing a mesh.
enum Part { torso_part, head_part, helmet_part, arm_part, leg_part, rifle_part, flash_part, canopy_part,
            hull_part, turret_part, jet_part, bullet_part, rocket_part, bar_back_part, bar_front_part };

// Origin at the hip pivot. The main box is centred at 0.31 and 0.52 tall, so its top is at 0.57,
// exactly where the neck sits.
void torso(MeshBuilder& b, const Vec4& cloth) {
    b.box({0.0f, 0.31f, 0.0f}, {0.46f, 0.52f, 0.26f}, cloth);
    b.box({0.0f, 0.05f, 0.0f}, {0.48f, 0.09f, 0.285f}, webbing);
    b.box({0.0f, -0.04f, 0.0f}, {0.40f, 0.17f, 0.24f}, darker(cloth, 0.8f));
    b.box({0.0f, 0.35f, -0.18f}, {0.34f, 0.38f, 0.13f}, webbing);  // pack
    b.box({0.0f, 0.34f, 0.135f}, {0.36f, 0.22f, 0.05f}, darker(cloth, 0.7f));  // pouches
}

// Origin at the neck; the cylinder starts slightly below it so that no gap opens above the torso.
void head(MeshBuilder& b, const Vec4& skin) {
    b.cylinder({0.0f, -0.03f, 0.0f}, {0.0f, 0.08f, 0.0f}, 0.065f, 6, skin);
    b.sphere({0.0f, 0.16f, 0.01f}, {0.105f, 0.125f, 0.115f}, 5, 8, skin);
}

// Each profile point is a distance along the axis and a radius there. The last radius is 0, which
// closes the dome at the top; the flat cylinder is the brim.
void helmet(MeshBuilder& b, const Vec4& cloth) {
    const Vec2 dome[] = {{0.0f, 0.15f}, {0.05f, 0.14f}, {0.095f, 0.10f}, {0.125f, 0.0f}};
    b.lathe({0.0f, 0.17f, 0.01f}, math::up, dome, 8, darker(cloth, 0.85f));
    b.cylinder({0.0f, 0.16f, 0.01f}, {0.0f, 0.175f, 0.01f}, 0.17f, 8, darker(cloth, 0.7f));
}

// Hangs down from the shoulder at the origin, so turning the object swings the arm there. The
// sleeve ends at -0.55, where the hand begins.
void arm(MeshBuilder& b, const Vec4& cloth, const Vec4& skin) {
    b.box({0.0f, -0.27f, 0.0f}, {0.115f, 0.56f, 0.125f}, cloth);
    b.box({0.0f, -0.6f, 0.0f}, {0.085f, 0.1f, 0.095f}, skin);
}

// Hangs from the hip. The boot's underside is at -0.86 - 0.06 = -0.92, which cancels hip_height
// and puts the sole on y = 0.
void leg(MeshBuilder& b, const Vec4& cloth) {
    b.box({0.0f, -0.40f, 0.0f}, {0.15f, 0.80f, 0.17f}, darker(cloth, 0.85f));
    b.box({0.0f, -0.86f, 0.04f}, {0.165f, 0.12f, 0.26f}, boot_black);
}

void rifle(MeshBuilder& b) {
    b.box({0.0f, -0.03f, -0.13f}, {0.05f, 0.11f, 0.28f}, gun_wood);
    b.box({0.0f, 0.0f, 0.19f}, {0.055f, 0.075f, 0.36f}, gun_metal);
    b.box({0.0f, -0.1f, 0.22f}, {0.035f, 0.14f, 0.06f}, gun_metal);  // magazine
    b.cylinder({0.0f, 0.01f, 0.36f}, muzzle_at, 0.016f, 6, gun_metal);
}

// Two four-sided cones joined at their bases on the muzzle: a long one forward and a short one
// back. At size 1.6 the forward spike is about 0.45 long.
void muzzle_flash_shape(MeshBuilder& b, float size) {
    b.cone({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.28f * size}, 0.09f * size, 0.0f, 4, flash_yellow);
    b.cone({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -0.04f * size}, 0.09f * size, 0.0f, 4, flash_yellow);
}

// Creates a named child at a local position. A null mesh gives a bare pivot without a Renderer, as
// used for the body, the muzzles and the blood point.
Object& add_part(World& world, Object& parent, std::string name, const Vec3& at, std::shared_ptr<Mesh> mesh) {
    Object& part = world.create(std::move(name), &parent);
    part.transform().set_local_position(at);
    if (mesh) part.add<Renderer>().mesh = std::move(mesh);
    return part;
}

// Registers a name and length for each clip but no motion, which comes from soldier_pose. Nothing
// plays until it is asked for.
void add_clips(Animation& anim) {
    anim.play_automatically = false;
    anim.add_clip({std::string(soldier_clip::moving), soldier_clip::moving_length, WrapMode::Loop});
    anim.add_clip({std::string(soldier_clip::firing), soldier_clip::firing_length});
    anim.add_clip({std::string(soldier_clip::death), soldier_clip::death_length});
    anim.add_clip({std::string(soldier_clip::explosion_death), soldier_clip::explosion_death_length});
    anim.add_clip({std::string(soldier_clip::up), soldier_clip::up_length});
}

void parachute_shape(MeshBuilder& b) {
    constexpr float canopy_base = 4.4f;
    const Vec2 dome[] = {{0.0f, 2.6f}, {0.6f, 2.35f}, {1.1f, 1.7f}, {1.4f, 0.0f}};
    b.lathe({0.0f, canopy_base, 0.0f}, math::up, dome, 12, canopy_colour);
    b.cylinder({0.0f, canopy_base - 0.12f, 0.0f}, {0.0f, canopy_base + 0.02f, 0.0f}, 2.64f, 12, canopy_band);
    for (float x : {-1.0f, 1.0f}) {
        for (float z : {-1.0f, 1.0f}) {
            // The cord tops lie about 2.47 from the axis, just inside the band's radius of 2.64,
            // and run down to the soldier's shoulders.
            const Vec3 rim{1.75f * x, canopy_base - 0.1f, 1.75f * z};
            b.cylinder(rim, {0.2f * x, 1.5f, 0.05f * z}, 0.012f, 3, cord_colour);
        }
    }
}

void jeep_hull(MeshBuilder& b) {
    b.box({0.0f, 0.72f, 0.0f}, {1.8f, 0.46f, 4.0f}, jeep_drab);
    b.box({0.0f, 1.08f, 1.3f}, {1.7f, 0.28f, 1.35f}, jeep_drab);  // bonnet
    b.box({0.0f, 1.42f, 0.58f}, {1.6f, 0.42f, 0.06f}, glass);    // windscreen
    b.box({0.0f, 1.02f, -0.1f}, {1.5f, 0.2f, 0.9f}, jeep_dark);  // seats
    b.box({0.0f, 0.6f, 2.08f}, {1.9f, 0.14f, 0.16f}, jeep_dark);  // bumper
    b.box({0.0f, 1.02f, -1.45f}, {1.82f, 0.22f, 1.1f}, jeep_drab);  // cargo bed sides
    for (float x : {-0.95f, 0.95f}) {
        for (float z : {-1.35f, 1.35f}) {
            // The axle height equals the wheel radius, 0.42, so the tyres touch y = 0.
            b.cylinder({x - 0.15f, 0.42f, z}, {x + 0.15f, 0.42f, z}, 0.42f, 10, tyre_black);
        }
    }
}

// Modelled around its own ring, so turning the turret object spins it in place on the jeep.
void turret_shape(MeshBuilder& b) {
    b.cylinder({0.0f, 0.0f, 0.0f}, {0.0f, 0.12f, 0.0f}, 0.5f, 10, jeep_dark);  // ring
    b.cylinder({0.0f, 0.12f, 0.0f}, {0.0f, 0.75f, 0.0f}, 0.06f, 6, gun_metal);  // post
    b.box({0.0f, 0.85f, 0.1f}, {0.2f, 0.22f, 0.7f}, gun_metal);                 // receiver
    b.box({0.0f, 0.95f, 0.55f}, {0.7f, 0.45f, 0.05f}, jeep_dark);               // shield
    b.cylinder({0.0f, 0.87f, 0.45f}, {0.0f, 0.87f, 1.5f}, 0.035f, 6, gun_metal);  // barrel
}
// The height matches the top of the cargo bed sides: 1.02 + 0.11 = 1.13.
const Vec3 turret_at{0.0f, 1.13f, -1.3f};
// In the turret's space, 0.05 beyond the end of the barrel.
const Vec3 turret_muzzle{0.0f, 0.87f, 1.55f};

void jet_shape(MeshBuilder& b) {
    const Vec2 fuselage[] = {{0.0f, 0.0f}, {1.8f, 0.55f}, {4.5f, 0.85f}, {11.5f, 0.75f}, {13.0f, 0.55f}};
    // The profile runs backwards from the nose at z = 7, so its last point, 13 along, is at z =
    // -6, where the exhaust starts.
    b.lathe({0.0f, 0.0f, 7.0f}, -math::forward, fuselage, 10, jet_grey);
    b.sphere({0.0f, 0.62f, 3.4f}, {0.42f, 0.38f, 1.4f}, 4, 8, glass);  // canopy
    for (float side : {-1.0f, 1.0f}) {
        // The side sign mirrors both the position and the sweep angle, so one recipe makes the
        // left and right surfaces.
        b.set_frame({side * 2.7f, -0.1f, -0.6f}, {0.0f, side * -38.0f, 0.0f});
        b.box(Vec3(0.0f), {5.4f, 0.14f, 2.2f}, jet_grey);  // wing, swept back
        b.set_frame({side * 1.3f, 0.0f, -5.4f}, {0.0f, side * -40.0f, 0.0f});
        b.box(Vec3(0.0f), {2.4f, 0.1f, 1.1f}, jet_dark);  // tailplane
    }
    b.set_frame({0.0f, 1.3f, -5.0f}, {-35.0f, 0.0f, 0.0f});
    b.box(Vec3(0.0f), {0.12f, 2.2f, 1.6f}, jet_dark);  // fin
    // The exhaust is given in the jet's own space, so the fin's tilted frame has to be dropped
    // first.
    b.reset_frame();
    b.cylinder({0.0f, 0.0f, -6.0f}, {0.0f, 0.0f, -6.9f}, 0.45f, 10, jet_dark);  // exhaust
}

void rocket_shape(MeshBuilder& b) {
    b.cylinder({0.0f, 0.0f, -0.45f}, {0.0f, 0.0f, 0.35f}, 0.07f, 8, rocket_olive);
    b.cone({0.0f, 0.0f, 0.35f}, {0.0f, 0.0f, 0.6f}, 0.07f, 0.0f, 8, warhead_grey);
    // Two thin crossed plates make four fins, each standing 0.09 out from the body of radius 0.07.
    b.box({0.0f, 0.0f, -0.38f}, {0.32f, 0.02f, 0.14f}, rocket_olive);
    b.box({0.0f, 0.0f, -0.38f}, {0.02f, 0.32f, 0.14f}, rocket_olive);
    b.cone({0.0f, 0.0f, -0.46f}, {0.0f, 0.0f, -0.75f}, 0.06f, 0.0f, 8, flame_orange);
}

}  // namespace

std::vector<std::string> soldier_animation_names() {
    // Readers use positions, so a name inserted in the middle would shift the clips after it.
    return {"", "", "", "", std::string(soldier_clip::death), std::string(soldier_clip::firing),
            std::string(soldier_clip::explosion_death), std::string(soldier_clip::moving)};
}

// Mixes the seed with unsigned arithmetic, which wraps on overflow, so that neighbouring seeds
// spread out. The uniform is taken from the remainder and the skin from the quotient, which keeps
// the two choices apart: a mixed value of 7 gives uniform 1 and skin (7 / 3) % 3 = 2. Seed 0 stays
// 0 and gives the first of each.
SoldierLook soldier_look(std::uint32_t seed) {
    std::uint32_t h = seed * 0x9e3779b9u;
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    return {static_cast<int>(h % soldier_uniforms), static_cast<int>((h / soldier_uniforms) % soldier_skins)};
}

// Clamps the look first, since it indexes the colour tables and forms the mesh keys: a uniform of
// 9 becomes 2. It then builds the joints from the hips outward, hands them to the poser and sets a
// resting pose. The returned pointers are to objects and components owned elsewhere.
SoldierBody add_soldier_body(World& world, Object& root, const SoldierLook& wanted) {
    const SoldierLook look{std::clamp(wanted.uniform, 0, soldier_uniforms - 1), std::clamp(wanted.skin, 0, soldier_skins - 1)};
    const Vec4 cloth = uniform_colours[static_cast<std::size_t>(look.uniform)];
    const Vec4 skin = skin_colours[static_cast<std::size_t>(look.skin)];
    // The key carries both uniform and skin even for parts that use one of them, so a torso mesh
    // is kept per pair. Recipes copy their colours because the mesh is built on first use, which
    // can come after this function has returned.
    const auto mesh = [&](Part part, std::function<void(MeshBuilder&)> recipe) {
        return shared_mesh({part, look.uniform, look.skin}, recipe);
    };

    SoldierBody out;
    Animation& anim = root.add<Animation>();
    add_clips(anim);
    out.animation = &anim;
    soldier_pose& poser = root.add<soldier_pose>();
    poser.animation = anim.ref<Animation>();

    Object& body = add_part(world, root, "body", {0.0f, hip_height, 0.0f}, nullptr);
    add_part(world, body, "torso", Vec3(0.0f), mesh(torso_part, [cloth](MeshBuilder& b) { torso(b, cloth); }));
    Object& head_pivot = add_part(world, body, "head", neck, mesh(head_part, [skin](MeshBuilder& b) { head(b, skin); }));
    add_part(world, head_pivot, "helmet", Vec3(0.0f), mesh(helmet_part, [cloth](MeshBuilder& b) { helmet(b, cloth); }));
    // The arm is symmetrical about its pivot, so one mesh serves both sides; the same goes for the
    // legs.
    const auto arm_mesh = mesh(arm_part, [cloth, skin](MeshBuilder& b) { arm(b, cloth, skin); });
    Object& left_arm = add_part(world, body, "left_arm", left_shoulder, arm_mesh);
    Object& right_arm = add_part(world, body, "right_arm", right_shoulder, arm_mesh);
    const auto leg_mesh = mesh(leg_part, [cloth](MeshBuilder& b) { leg(b, cloth); });
    Object& left_leg = add_part(world, body, "left_leg", left_hip, leg_mesh);
    Object& right_leg = add_part(world, body, "right_leg", right_hip, leg_mesh);
    // The rifle looks the same for every soldier, so its key leaves uniform and skin at 0.
    Object& gun = add_part(world, body, "rifle", rifle_at, shared_mesh({rifle_part, 0, 0}, rifle));
    Object& muzzle = add_part(world, gun, "muzzle", muzzle_at, nullptr);
    Object& flash = add_muzzle_flash(world, muzzle);

    // The joints must be set before apply_pose below, which moves the parts through them.
    poser.set_joint(soldier_pose::body, body);
    poser.set_joint(soldier_pose::head, head_pivot);
    poser.set_joint(soldier_pose::left_arm, left_arm);
    poser.set_joint(soldier_pose::right_arm, right_arm);
    poser.set_joint(soldier_pose::left_leg, left_leg);
    poser.set_joint(soldier_pose::right_leg, right_leg);
    poser.set_joint(soldier_pose::rifle, gun);
    poser.muzzle_flash = flash.ref();
    // Standing as it moves until a clip plays.
    soldier_pose::Pose rest;
    soldier_pose::clip_pose(soldier_clip::moving, 0.25f, rest);
    poser.apply_pose(rest);

    out.body = &body;
    out.muzzle = &muzzle;
    // A child of the body, so the point follows the chest when a clip moves or turns the soldier.
    out.blood_point = &add_part(world, body, "blood_point", chest, nullptr);
    out.head = &head_pivot;
    out.muzzle_flash = &flash;
    return out;
}

Object& add_parachute(World& world, Object& soldier_root) {
    return add_part(world, soldier_root, "parachute", Vec3(0.0f), shared_mesh({canopy_part, 0, 0}, parachute_shape));
}

VehicleBody add_vehicle_body(World& world, Object& root) {
    add_part(world, root, "hull", Vec3(0.0f), shared_mesh({hull_part, 0, 0}, jeep_hull));
    Object& turret = add_part(world, root, "turret", turret_at, shared_mesh({turret_part, 0, 0}, turret_shape));
    // Hung from the turret rather than the root, so the muzzle and its flash turn with the gun.
    Object& muzzle = add_part(world, turret, "muzzle", turret_muzzle, nullptr);
    add_muzzle_flash(world, muzzle, 1.6f);
    return {&turret, &muzzle};
}

Object& add_jet_body(World& world, Object& root) {
    return add_part(world, root, "jet_body", Vec3(0.0f), shared_mesh({jet_part, 0, 0}, jet_shape));
}

Object& add_enemy_bullet_art(World& world, Object& root) {
    return add_part(world, root, "streak", Vec3(0.0f), shared_mesh({bullet_part, 0, 0}, [](MeshBuilder& b) {
                        // Centred at -0.6 and 1.2 long, the streak trails behind the root, which
                        // marks its front tip.
                        b.box({0.0f, 0.0f, -0.6f}, {0.05f, 0.05f, 1.2f}, tracer_yellow);
                    }));
}

Object& add_rocket_art(World& world, Object& root) {
    return add_part(world, root, "rocket_body", Vec3(0.0f), shared_mesh({rocket_part, 0, 0}, rocket_shape));
}

HealthBar add_health_bar(World& world, Object& parent, float height, float scale) {
    Object& bar = add_part(world, parent, "health_bar", {0.0f, height, 0.0f},
                           shared_mesh({bar_back_part, 0, 0}, [](MeshBuilder& b) {
                               // Behind the foreground as the camera sees it.
                               b.box({0.0f, 0.0f, 0.055f}, {3.16f, 0.44f, 0.05f}, bar_back);
                           }));
    bar.transform().set_local_scale(Vec3(scale));
    bar.add<face_camera>();
    // A child of the bar, so it takes on the bar's scale and its turn to the camera: at 0.35 a
    // full bar is 1.05 units long.
    Object& fg = add_part(world, bar, "health_fg", Vec3(0.0f), shared_mesh({bar_front_part, 0, 0}, [](MeshBuilder& b) {
                              b.box(Vec3(0.0f), {3.0f, 0.3f, 0.06f}, bar_front);
                          }));
    return {&bar, &fg};
}

void set_blood_puff(ParticleEffect& effect) {
    effect.lifetime = 0.55f;
    effect.emission_count = 16;
    effect.start_size = 0.13f;
    effect.start_color = Vec4(0.62f, 0.03f, 0.03f, 0.9f);
    effect.start_speed = 1.8f;
    effect.spread = 70.0f;
    effect.gravity = Vec3(0.0f, -5.0f, 0.0f);
    // The puff removes itself once its particles are done, so the caller need not clean it up.
    effect.destroy_when_done = true;
}

void set_explosion_fire(ParticleEffect& effect) {
    effect.lifetime = 0.6f;
    effect.emission_count = 30;
    effect.start_size = 0.9f;
    effect.start_color = Vec4(1.0f, 0.58f, 0.14f, 0.95f);
    effect.start_speed = 7.0f;
    effect.spread = 180.0f;
    // Positive y makes the fire drift upwards. Removal is left to the smoke, because ending the
    // object after these 0.6 seconds would cut the 2-second smoke short.
    effect.gravity = Vec3(0.0f, 2.0f, 0.0f);
}

void set_explosion_smoke(ParticleEffect& effect) {
    effect.lifetime = 2.0f;
    effect.emission_count = 24;
    effect.start_size = 1.4f;
    effect.start_color = Vec4(0.30f, 0.28f, 0.26f, 0.7f);
    effect.start_speed = 3.0f;
    effect.spread = 180.0f;
    effect.gravity = Vec3(0.0f, 1.5f, 0.0f);
    effect.destroy_when_done = true;
}

// Two effects share one object, and the smoke's destroy_when_done decides when that object goes.
void add_explosion_art(Object& root) {
    set_explosion_fire(root.add<ParticleEffect>());
    set_explosion_smoke(root.add<ParticleEffect>());
}

Object& add_muzzle_flash(World& world, Object& muzzle, float size) {
    // The size goes into the key in hundredths, in the slot used elsewhere for the uniform: 1.6
    // becomes 160. Sizes with the same whole number of hundredths share one mesh.
    Object& flash = add_part(world, muzzle, "muzzle_flash", Vec3(0.0f), shared_mesh({flash_part, static_cast<int>(size * 100.0f), 0},
                                                                                   [size](MeshBuilder& b) { muzzle_flash_shape(b, size); }));
    // add_part was given a mesh, so the Renderer exists. Hiding the renderer keeps the object
    // itself active.
    flash.get<Renderer>()->visible = false;
    return flash;
}

}  // namespace bc
