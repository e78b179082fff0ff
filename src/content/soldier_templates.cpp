#include "content/soldier_templates.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "combat/cal_board_score.h"
#include "combat/enemy_bullet_mover.h"
#include "combat/enemy_controller.h"
#include "combat/enemy_damage_manager.h"
#include "combat/enemy_hit_relay.h"
#include "combat/enemy_weapon_controller.h"
#include "combat/health_bar_controller.h"
#include "combat/look_at_player.h"
#include "combat/move_btmlinear_pts.h"
#include "combat/target_controller.h"
#include "content/board_template.h"
#include "content/mesh_builder.h"
#include "platform/engine/world.h"
#include "platform/media/animation.h"
#include "platform/media/particle_effect.h"
#include "platform/media/renderer.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/cylinder_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "weapon/Gun.h"

namespace bc {

namespace {

// The rifle's shot ray passes this layer, so it meets the ring target and not the volume
// a tracer hurts the soldier through.
constexpr int unshot_layer = Gun::ignored_layer;
constexpr float ring_thickness = 0.05f;

// The clips a soldier plays, by their place in enemy_controller::animations.
constexpr const char* death_clip = "soldier_death";
constexpr const char* firing_clip = "soldier_fire";
constexpr const char* explosion_death_clip = "soldier_blown_back";
constexpr const char* moving_clip = "soldier_walk";
// The firing clip's length is the soldier's cadence.
constexpr float firing_seconds = 0.6f;

constexpr Vec4 uniform_green{0.27f, 0.33f, 0.20f, 1.0f};
constexpr Vec4 uniform_dark{0.18f, 0.22f, 0.13f, 1.0f};
constexpr Vec4 skin{0.78f, 0.60f, 0.45f, 1.0f};
constexpr Vec4 gunmetal{0.12f, 0.12f, 0.13f, 1.0f};
constexpr Vec4 canopy{0.85f, 0.82f, 0.70f, 1.0f};
constexpr Vec4 vehicle_paint{0.36f, 0.38f, 0.26f, 1.0f};
constexpr Vec4 tyre{0.07f, 0.07f, 0.07f, 1.0f};
constexpr Vec4 sandbag{0.64f, 0.57f, 0.40f, 1.0f};
constexpr Vec4 bar_back{0.10f, 0.10f, 0.10f, 0.9f};
constexpr Vec4 bar_front{0.85f, 0.12f, 0.10f, 1.0f};
constexpr Vec4 arrow_red{0.95f, 0.20f, 0.15f, 1.0f};
constexpr Vec4 tracer_red{1.0f, 0.45f, 0.25f, 0.9f};
constexpr Vec4 blood_red{0.55f, 0.02f, 0.02f, 0.9f};

Object& add_model(World& world, Object& parent, const char* name, std::function<void(MeshBuilder&)> recipe) {
    Object& model = world.create(name, &parent);
    model.add<Renderer>().mesh = mesh_on_first_use(std::move(recipe));
    return model;
}

Object& add_point(World& world, Object& parent, const char* name, const Vec3& at) {
    Object& point = world.create(name, &parent);
    point.transform().set_local_position(at);
    return point;
}

void soldier_body(MeshBuilder& b) {
    for (float side : {-0.12f, 0.12f}) b.box(Vec3(side, 0.45f, 0.0f), Vec3(0.16f, 0.9f, 0.2f), uniform_dark);
    b.box(Vec3(0.0f, 1.2f, 0.0f), Vec3(0.5f, 0.62f, 0.28f), uniform_green);
    for (float side : {-0.31f, 0.31f}) b.box(Vec3(side, 1.2f, 0.12f), Vec3(0.12f, 0.5f, 0.14f), uniform_green);
    b.box(Vec3(0.0f, 1.65f, 0.0f), Vec3(0.22f, 0.24f, 0.24f), skin);
    b.box(Vec3(0.0f, 1.8f, 0.0f), Vec3(0.3f, 0.1f, 0.32f), uniform_dark);
    b.box(Vec3(0.1f, 1.3f, 0.45f), Vec3(0.06f, 0.08f, 0.7f), gunmetal);
}

// A horizontal bar three units long at scale 1, centred, for the health bar's parts.
void bar(MeshBuilder& b, const Vec4& colour, float depth) { b.box(Vec3(0.0f, 0.0f, depth), Vec3(3.0f, 0.3f, 0.05f), colour); }

// The soldier's floating bar, a quarter scale, turned toward the player as a whole.
Object& add_health_bar(World& world, Object& soldier, float height) {
    Object& holder = add_point(world, soldier, "health_bar", Vec3(0.0f, height, 0.0f));
    holder.transform().set_local_scale(Vec3(0.25f));
    holder.add<look_at_player>();
    add_model(world, holder, "bar_back", [](MeshBuilder& b) { bar(b, bar_back, 0.03f); });
    Object& fg = add_model(world, holder, "bar_front", [](MeshBuilder& b) { bar(b, bar_front, 0.0f); });
    holder.add<health_bar_controller>().fg_object = fg.ref();
    return holder;
}

// The invisible ring board over an enemy: scored by the rifle like any board, and the score
// passed on to the enemy as a hit.
Object& add_ring_target(World& world, Object& enemy, const Vec3& at, float radius) {
    Object& ring = add_point(world, enemy, "ring_target", at);
    ring.set_tag("shooting_target");
    ring.add<CylinderCollider>(radius, ring_thickness);
    RigidBody& body = ring.add<RigidBody>();
    body.set_kinematic(true);
    body.set_use_gravity(false);
    Object& center = world.create("center", &ring);
    std::vector<ObjectRef> markers;
    for (int i = 0; i < board_ring_count; ++i) {
        Object& marker = world.create("ring_" + std::to_string(i + 1), &ring);
        marker.transform().set_local_position(Vec3(board_ring_radius(radius, i), 0.0f, 0.0f));
        markers.push_back(marker.ref());
    }
    auto& rings = ring.add<cal_board_score>();
    rings.center_trans = center.ref();
    rings.distance_trans = std::move(markers);
    ring.add<target_controller>();
    ring.add<enemy_hit_relay>().enemy = enemy.ref();
    ring.add<look_at_player>();
    return ring;
}

void add_kinematic_volume(Object& enemy, const Vec3& size, bool trigger) {
    enemy.set_layer(unshot_layer);
    BoxCollider& volume = enemy.add<BoxCollider>(size, Vec3(0.0f, size.y * 0.5f, 0.0f));
    volume.set_trigger(trigger);
    RigidBody& body = enemy.add<RigidBody>();
    body.set_kinematic(true);
    body.set_use_gravity(false);
}

Animation& add_soldier_clips(Object& soldier) {
    Animation& clips = soldier.add<Animation>();
    clips.play_automatically = false;
    clips.add_clip({death_clip, 1.2f});
    clips.add_clip({firing_clip, firing_seconds});
    clips.add_clip({explosion_death_clip, 1.5f});
    clips.add_clip({moving_clip, 1.0f, WrapMode::Loop});
    clips.add_clip({move_btmlinear_pts::up_clip, 0.8f});
    return clips;
}

Object& make_soldier(World& world, const char* name, bool paratrooper) {
    Object& soldier = world.create(name);
    soldier.set_tag("enemy_soldier");
    add_kinematic_volume(soldier, Vec3(0.8f, 1.9f, 0.8f), true);
    add_model(world, soldier, "body", soldier_body);
    Animation& clips = add_soldier_clips(soldier);

    enemy_controller& c = soldier.add<enemy_controller>();
    c.animations.assign(enemy_controller::moving_clip + 1, "");
    c.animations[enemy_controller::death_clip] = death_clip;
    c.animations[enemy_controller::firing_clip] = firing_clip;
    c.animations[enemy_controller::explosion_death_clip] = explosion_death_clip;
    c.animations[enemy_controller::moving_clip] = moving_clip;
    c.anim = clips.ref<Animation>();
    c.bullet_prefab = enemy_bullet_template_name;
    c.bullet_fire_pos = add_point(world, soldier, "muzzle", Vec3(0.1f, 1.3f, 0.85f)).ref();
    c.blood_prefab = blood_template_name;
    c.blood_ins_pos = add_point(world, soldier, "blood_point", Vec3(0.0f, 1.3f, 0.0f)).ref();
    c.air_strike_explosion = air_strike_blast_template_name;
    c.health_dis_contrl = add_health_bar(world, soldier, 2.2f).ref();
    Object& arrow = add_model(world, soldier, "arrow", [](MeshBuilder& b) {
        b.cone(Vec3(0.0f, 2.9f, 0.0f), Vec3(0.0f, 2.5f, 0.0f), 0.18f, 0.0f, 8, arrow_red);
    });
    arrow.set_active(false);
    c.arrow_ptr = arrow.ref();
    c.ring_target = add_ring_target(world, soldier, Vec3(0.0f, soldier_ring_height, 0.0f), soldier_ring_radius).ref();
    c.is_paratrooper = paratrooper;
    if (paratrooper) {
        c.parachute_obj = add_model(world, soldier, "parachute", [](MeshBuilder& b) {
            b.sphere(Vec3(0.0f, 3.6f, 0.0f), Vec3(1.8f, 0.7f, 1.8f), 4, 10, canopy);
            for (float x : {-1.2f, 1.2f}) b.cylinder(Vec3(x * 0.2f, 1.7f, 0.0f), Vec3(x, 3.3f, 0.0f), 0.01f, 4, canopy);
        }).ref();
    }
    return soldier;
}

Object& make_vehicle(World& world) {
    Object& vehicle = world.create(vehicle_template_name);
    vehicle.set_tag("Enemy");
    add_kinematic_volume(vehicle, Vec3(2.2f, 1.8f, 4.2f), false);
    add_model(world, vehicle, "hull", [](MeshBuilder& b) {
        b.box(Vec3(0.0f, 0.9f, 0.0f), Vec3(2.0f, 0.8f, 4.0f), vehicle_paint);
        b.box(Vec3(0.0f, 1.55f, 0.8f), Vec3(1.8f, 0.5f, 1.4f), vehicle_paint);
        for (float x : {-1.0f, 1.0f}) {
            for (float z : {-1.3f, 1.3f}) b.cylinder(Vec3(x, 0.4f, z), Vec3(x * 1.15f, 0.4f, z), 0.4f, 10, tyre);
        }
    });
    vehicle.add<enemy_damage_manager>();
    Object& turret = add_point(world, vehicle, "turret", Vec3(0.0f, 2.0f, -0.6f));
    add_model(world, turret, "gun", [](MeshBuilder& b) {
        b.box(Vec3(0.0f, 0.0f, 0.0f), Vec3(0.5f, 0.35f, 0.6f), gunmetal);
        b.box(Vec3(0.0f, 0.05f, 0.8f), Vec3(0.1f, 0.1f, 1.2f), gunmetal);
    });
    enemy_weapon_controller& weapon = turret.add<enemy_weapon_controller>();
    weapon.fire_rate = 0.5f;
    weapon.min_distance = 300.0f;
    weapon.bullet_prefab = enemy_bullet_template_name;
    weapon.rocket_prefab = enemy_rocket_template_name;
    weapon.bullet_pos = add_point(world, turret, "muzzle", Vec3(0.0f, 0.05f, 1.5f)).ref();
    add_ring_target(world, vehicle, Vec3(0.0f, 1.3f, 0.0f), 0.9f);
    return vehicle;
}

Object& make_post(World& world) {
    Object& post = world.create(post_template_name);
    post.set_tag("Enemy");
    add_kinematic_volume(post, Vec3(2.0f, 1.4f, 2.0f), false);
    add_model(world, post, "sandbags", [](MeshBuilder& b) {
        b.box(Vec3(0.0f, 0.35f, 0.0f), Vec3(2.0f, 0.7f, 2.0f), sandbag);
        b.box(Vec3(0.0f, 0.95f, 0.0f), Vec3(1.6f, 0.5f, 1.6f), sandbag);
    });
    post.add<enemy_damage_manager>();
    add_ring_target(world, post, Vec3(0.0f, 0.9f, 0.0f), 0.7f);
    return post;
}

// A small glowing streak flying at the player, on the layer the rifle's ray passes.
Object& make_projectile(World& world, const char* name, bool rocket) {
    Object& shot = world.create(name);
    shot.set_layer(unshot_layer);
    shot.add<SphereCollider>(rocket ? 0.25f : 0.08f).set_trigger(true);
    RigidBody& body = shot.add<RigidBody>();
    body.set_kinematic(true);
    body.set_use_gravity(false);
    enemy_bullet_mover& mover = shot.add<enemy_bullet_mover>();
    mover.is_rocket = rocket;
    if (rocket) mover.damage = 14.0f;
    Object& streak = add_model(world, shot, "streak", [rocket](MeshBuilder& b) {
        if (rocket) {
            b.cylinder(Vec3(0.0f, 0.0f, -0.4f), Vec3(0.0f, 0.0f, 0.3f), 0.08f, 8, gunmetal);
            b.cone(Vec3(0.0f, 0.0f, 0.3f), Vec3(0.0f, 0.0f, 0.5f), 0.08f, 0.0f, 8, gunmetal);
        } else {
            b.box(Vec3(0.0f), Vec3(0.03f, 0.03f, 0.6f), tracer_red);
        }
    });
    // Tinted: drawn see-through and unlit, so the bullet's streak glows.
    if (!rocket) streak.get<Renderer>()->set_color("_TintColor", tracer_red);
    return shot;
}

Object& make_burst(World& world, const char* name, int count, float size, const Vec4& colour, float speed) {
    Object& root = world.create(name);
    ParticleEffect& burst = root.add<ParticleEffect>();
    burst.lifetime = 0.8f;
    burst.emission_count = count;
    burst.start_size = size;
    burst.start_color = colour;
    burst.start_speed = speed;
    burst.destroy_when_done = true;
    return root;
}

}  // namespace

void register_soldier_templates(World& world) {
    TemplateRegistry& t = world.templates();
    t.add(soldier_template_name, [](World& w) -> Object& { return make_soldier(w, soldier_template_name, false); });
    t.add(paratrooper_template_name, [](World& w) -> Object& { return make_soldier(w, paratrooper_template_name, true); });
    t.add(vehicle_template_name, make_vehicle);
    t.add(post_template_name, make_post);
    t.add(enemy_bullet_template_name, [](World& w) -> Object& { return make_projectile(w, enemy_bullet_template_name, false); });
    t.add(enemy_rocket_template_name, [](World& w) -> Object& { return make_projectile(w, enemy_rocket_template_name, true); });
    t.add(blood_template_name, [](World& w) -> Object& { return make_burst(w, blood_template_name, 12, 0.08f, blood_red, 1.5f); });
    t.add(air_strike_blast_template_name, [](World& w) -> Object& {
        return make_burst(w, air_strike_blast_template_name, 40, 0.6f, Vec4(1.0f, 0.55f, 0.15f, 0.9f), 6.0f);
    });
}

}  // namespace bc
