#include "content/level_templates.h"

#include "content/board_template.h"
#include "content/range_art.h"
#include "core/array_start_pos.h"
#include "platform/engine/world.h"
#include "platform/media/particle_effect.h"
#include "platform/media/renderer.h"
#include "platform/physics/box_collider.h"

namespace bc {

namespace {

void place(Object& child, Object& parent, const Vec3& position, const Vec3& rotation) {
    child.transform().set_parent(&parent, false);
    child.transform().set_local_position(position);
    child.transform().set_local_euler_angles(rotation);
}

Object& make_marker(World& world, Object& root, std::string name, const Vec3& position) {
    Object& marker = world.create(std::move(name), &root);
    marker.transform().set_local_position(position);
    return marker;
}

void add_record(Object& root, const LevelRecord& level, std::vector<ObjectRef> enemy_points, Object& start) {
    array_start_pos& rec = root.add<array_start_pos>();
    rec.explosion_smoke_on_target_destroyed = explosion_template_name;
    rec.is_wind = level.is_wind;
    rec.array_enemy_pos = std::move(enemy_points);
    for (const EnemyPlacement& e : level.enemies) rec.level_elements.push_back(e.kind);
    rec.player_start_pos = start.ref();
    rec.rot_x_limits = level.rot_x_limits;
    rec.AI_rot_values_x = level.AI_rot_values_x;
    rec.AI_rot_values_y = level.AI_rot_values_y;
    rec.should_not_fog = level.should_not_fog;
    rec.number_of_rounds = level.number_of_rounds;
    rec.require_score = level.require_score;
    rec.more_than_rings = level.more_than_rings;
    rec.total_bullets = level.total_bullets;
    rec.save_bullets = level.save_bullets;
    rec.total_time = level.total_time;
    rec.star_time = level.star_time;
    rec.more_than_value = level.more_than_value;
    rec.level_type_is = level.level_type == 0 ? level_Types::island : level_Types::shooting_range;
}

Object& make_level(World& world, const LevelRecord& level, const std::string& name) {
    Object& root = world.create(name);
    root.set_tag("env");
    Object& start = make_marker(world, root, "player_start_pos", level.player_start_pos);
    // Boards stand on legs down to the level's ground (height 0).
    for (const BoardPlacement& b : level.boards) {
        place(make_board(world, b.size, b.position.y), root, b.position, b.rotation);
    }
    for (const BlockerPlacement& b : level.blockers) {
        Object& blocker = world.create(b.kind, &root);
        blocker.set_tag(b.kind);
        blocker.add<BoxCollider>(b.size);
        blocker.add<Renderer>().mesh = blocker_mesh(b.kind, b.size);
        place(blocker, root, b.position, b.rotation);
    }
    if (level.level_type == 1) add_range_art(world, root, level);
    std::vector<ObjectRef> enemy_points;
    for (std::size_t i = 0; i < level.enemies.size(); ++i) {
        enemy_points.push_back(make_marker(world, root, "enemy_pos_" + std::to_string(i), level.enemies[i].position).ref());
    }
    add_record(root, level, std::move(enemy_points), start);
    return root;
}

Object& make_explosion(World& world) {
    Object& root = world.create(explosion_template_name);
    ParticleEffect& smoke = root.add<ParticleEffect>();
    smoke.lifetime = 1.5f;
    smoke.emission_count = 40;
    smoke.start_size = 0.4f;
    smoke.start_color = Vec4(0.55f, 0.52f, 0.48f, 0.8f);
    smoke.start_speed = 3.0f;
    smoke.destroy_when_done = true;
    return root;
}

}  // namespace

std::string level_template_name(int level) { return "level_" + std::to_string(level); }

std::string battle_template_name(int index) { return "battle_env_" + std::to_string(index); }

void register_level_templates(World& world, const LevelData& data) {
    register_board_template(world);
    world.templates().add(explosion_template_name, make_explosion);
    for (const LevelRecord& level : data.levels) {
        const std::string name = level_template_name(level.level);
        world.templates().add(name, [level, name](World& w) -> Object& { return make_level(w, level, name); });
    }
    for (std::size_t i = 0; i < data.battle_environments.size(); ++i) {
        const LevelRecord level = data.battle_environments[i];
        const std::string name = battle_template_name(static_cast<int>(i));
        world.templates().add(name, [level, name](World& w) -> Object& { return make_level(w, level, name); });
    }
}

}  // namespace bc
