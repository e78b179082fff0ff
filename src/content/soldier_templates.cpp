#include "content/soldier_templates.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "combat/Damage.h"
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
#include "content/combat_templates.h"
#include "content/mesh_builder.h"
#include "content/soldier_art.h"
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
constexpr float firing_clip_speed = 0.5f;
// What a rocket does to the player it strikes.
constexpr float rocket_damage = 14.0f;

constexpr Vec4 sandbag{0.64f, 0.57f, 0.40f, 1.0f};
constexpr Vec4 sandbag_dark{0.52f, 0.46f, 0.31f, 1.0f};
constexpr Vec4 arrow_red{0.95f, 0.20f, 0.15f, 1.0f};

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

// The soldier's floating bar, which faces the camera.
Object& add_bar(World& world, Object& soldier, float height) {
    const HealthBar parts = add_health_bar(world, soldier, height);
    parts.bar->add<health_bar_controller>().fg_object = parts.foreground->ref();
    return *parts.bar;
}

// The invisible ring board over an enemy: scored by the rifle like any board, and the score
// passed on to the enemy as a hit.
Object& add_ring_target(World& world, Object& enemy, const Vec3& at, float radius) {
    Object& ring = add_point(world, enemy, "ring_target", at);
    ring.set_tag("shooting_target");
    ring.add<CylinderCollider>(radius, ring_thickness);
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
    // A soldier keeps its own ring facing the player; a vehicle's or a post's turns by itself.
    if (!enemy.get<enemy_controller>()) ring.add<look_at_player>();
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

Object& make_soldier(World& world, const char* name, bool paratrooper) {
    Object& soldier = world.create(name);
    soldier.set_tag("enemy_soldier");
    add_kinematic_volume(soldier, Vec3(0.8f, soldier_height + 0.1f, 0.8f), true);
    // Soldiers of one level differ in look, the same on every run.
    const SoldierBody body = add_soldier_body(world, soldier, soldier_look(static_cast<std::uint32_t>(soldier.serial())));

    enemy_controller& c = soldier.add<enemy_controller>();
    c.animations = soldier_animation_names();
    c.anim = body.animation->ref<Animation>();
    // A soldier fires once a play of its firing clip; played slower, about once a second.
    body.animation->state(c.animations[enemy_controller::firing_clip])->speed = firing_clip_speed;
    c.bullet_prefab = enemy_bullet_template_name;
    c.bullet_fire_pos = body.muzzle->ref();
    c.blood_prefab = blood_template_name;
    c.blood_ins_pos = body.blood_point->ref();
    c.air_strike_explosion = air_strike_blast_template_name;
    c.health_dis_contrl = add_bar(world, soldier, soldier_height + 0.45f).ref();
    Object& arrow = add_model(world, soldier, "arrow", [](MeshBuilder& b) {
        b.cone(Vec3(0.0f, soldier_height + 1.2f, 0.0f), Vec3(0.0f, soldier_height + 0.8f, 0.0f), 0.18f, 0.0f, 8, arrow_red);
    });
    arrow.set_active(false);
    c.arrow_ptr = arrow.ref();
    c.ring_target = add_ring_target(world, soldier, Vec3(0.0f, soldier_ring_height, 0.0f), soldier_ring_radius).ref();
    c.is_paratrooper = paratrooper;
    if (paratrooper) c.parachute_obj = add_parachute(world, soldier).ref();
    return soldier;
}

Object& make_vehicle(World& world) {
    Object& vehicle = world.create(vehicle_template_name);
    vehicle.set_tag("Enemy");
    add_kinematic_volume(vehicle, Vec3(2.0f, 1.8f, 4.2f), false);
    const VehicleBody body = add_vehicle_body(world, vehicle);
    vehicle.add<enemy_damage_manager>();
    enemy_weapon_controller& weapon = body.turret->add<enemy_weapon_controller>();
    weapon.fire_rate = 0.5f;
    weapon.min_distance = 300.0f;
    weapon.bullet_prefab = enemy_bullet_template_name;
    weapon.rocket_prefab = enemy_rocket_template_name;
    weapon.bullet_pos = body.muzzle->ref();
    add_ring_target(world, vehicle, Vec3(0.0f, 1.3f, 0.0f), 0.9f);
    return vehicle;
}

Object& make_post(World& world) {
    Object& post = world.create(post_template_name);
    post.set_tag("Enemy");
    add_kinematic_volume(post, Vec3(2.0f, 1.4f, 2.0f), false);
    add_model(world, post, "sandbags", [](MeshBuilder& b) {
        b.box(Vec3(0.0f, 0.35f, 0.0f), Vec3(2.0f, 0.7f, 2.0f), sandbag);
        b.box(Vec3(0.0f, 0.95f, 0.0f), Vec3(1.6f, 0.5f, 1.6f), sandbag_dark);
    });
    post.add<enemy_damage_manager>();
    add_ring_target(world, post, Vec3(0.0f, 0.9f, 0.0f), 0.7f);
    return post;
}

// A bullet or a rocket flying at the player, on the layer the rifle's ray passes.
Object& make_projectile(World& world, const char* name, bool rocket) {
    Object& shot = world.create(name);
    shot.set_layer(unshot_layer);
    SphereCollider& volume = shot.add<SphereCollider>(rocket ? 0.25f : 0.08f);
    volume.set_trigger(true);
    // It hurts only through the player's volume, a static trigger: meeting nothing else, its
    // moves need not search the island's scenery and soldiers for pairs.
    volume.set_partners(Collider::static_triggers);
    RigidBody& body = shot.add<RigidBody>();
    body.set_kinematic(true);
    body.set_use_gravity(false);
    enemy_bullet_mover& mover = shot.add<enemy_bullet_mover>();
    mover.is_rocket = rocket;
    if (rocket) {
        mover.damage = rocket_damage;
        // Makes the burst on "show_explosion" and takes the rocket away on "Active".
        Damage& blast = shot.add<Damage>();
        blast.Effect = rocket_explosion_template_name;
        blast.DamageBase::Damage = static_cast<int>(rocket_damage);
        blast.is_rocket = true;
        add_rocket_art(world, shot);
    } else {
        add_enemy_bullet_art(world, shot);
    }
    return shot;
}

Object& make_blood(World& world) {
    Object& root = world.create(blood_template_name);
    ParticleEffect& puff = root.add<ParticleEffect>();
    set_blood_puff(puff);
    return root;
}

Object& make_blast(World& world) {
    Object& root = world.create(air_strike_blast_template_name);
    add_explosion_art(root);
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
    t.add(blood_template_name, make_blood);
    t.add(air_strike_blast_template_name, make_blast);
}

}  // namespace bc
