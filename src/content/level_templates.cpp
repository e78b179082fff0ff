/*
 * Turns level records into trees of objects. Registration stores a factory per record under a
 * generated name, and calling the factory runs make_level, which builds the tree under one root.
 * Inside make_level the order counts: path containers come first because boards and enemy points
 * refer to them by index, and the record component comes last because it takes over the finished
 * list of enemy points. Waves, alarm and enemy weapons are optional and add nothing when the
 * record lacks them.
 */
#include "content/level_templates.h"

#include "combat/enemy_alarm.h"
#include "combat/enemy_placement.h"
#include "combat/enemy_spawner.h"
#include "content/board_template.h"
#include "content/range_art.h"
#include "content/soldier_templates.h"
#include "core/array_start_pos.h"
#include "platform/engine/world.h"
#include "platform/media/particle_effect.h"
#include "platform/media/renderer.h"
#include "platform/physics/box_collider.h"

namespace bc {

namespace {

// The parent is set before the position and angles, so both are written in the parent's space.
// Scale is not touched here.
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

// level_elements is filled in the order of level.enemies, the same order in which make_level built
// enemy_points, so index i means the same enemy in both lists.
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

// A path's container at its first point, holding the rest as its children.
Object& make_path(World& world, Object& root, const PathRecord& path, std::size_t index) {
    // A path without points still gets a container, at the root's origin and without children, so
    // indexes into the list of paths stay aligned.
    const Vec3 origin = path.points.empty() ? Vec3(0.0f) : path.points.front();
    Object& container = make_marker(world, root, "path_" + std::to_string(index), origin);
    for (std::size_t i = 1; i < path.points.size(); ++i) {
        // Points are stored relative to the container: a path through (2, 0, 5) and (6, 0, 5) puts
        // the container at (2, 0, 5) and point_1 at (4, 0, 0).
        make_marker(world, container, "point_" + std::to_string(i), path.points[i] - origin);
    }
    return container;
}

enemy_placement::Path path_settings(const PathRecord& path, Object& container) {
    return {container.ref(), path.speed, path.back_and_forth, path.follow_height};
}

// The placement point of one enemy; what it asks beyond its kind rides on the point.
Object& make_enemy_point(World& world, Object& root, const EnemyPlacement& e, std::size_t index,
                         const std::vector<Object*>& paths, const std::vector<PathRecord>& path_records) {
    Object& point = make_marker(world, root, "enemy_pos_" + std::to_string(index), e.position);
    // A negative path means none, while 0 is the first path. With no path and no weapon the point
    // stays a bare marker without an enemy_placement.
    if (e.path < 0 && !e.weapon) return point;
    enemy_placement& placement = point.add<enemy_placement>();
    if (e.path >= 0) {
        // The same index picks the path's record and its container, so it has to be below the
        // number of paths in this level.
        const auto at = static_cast<std::size_t>(e.path);
        placement.has_path = true;
        placement.path = path_settings(path_records[at], *paths[at]);
    }
    if (e.weapon) {
        placement.has_weapon = true;
        placement.weapon = {e.weapon->has_rocket, e.weapon->fire_rate, e.weapon->min_distance};
    }
    return point;
}

void add_waves_and_alarm(World& world, Object& root, const LevelRecord& level) {
    if (level.waves) {
        enemy_spawner& spawner = world.create("enemy_spawner", &root).add<enemy_spawner>();
        spawner.enemy_soldier_prefab = soldier_template_name;
        spawner.min_enemies = level.waves->min_enemies;
        spawner.max_waves = level.waves->max_waves;
        spawner.max_of_wave = level.waves->max_of_wave;
    }
    // Presence is tested, not the value, so an alarm time of 0 still creates the alarm.
    if (level.alarm_after) world.create("enemy_alarm", &root).add<enemy_alarm>().alarm_after = *level.alarm_after;
}

Object& make_level(World& world, const LevelRecord& level, const std::string& name) {
    Object& root = world.create(name);
    root.set_tag("env");
    Object& start = make_marker(world, root, "player_start_pos", level.player_start_pos);
    std::vector<Object*> paths;
    for (std::size_t i = 0; i < level.paths.size(); ++i) paths.push_back(&make_path(world, root, level.paths[i], i));
    // Boards stand on legs down to the level's ground (height 0).
    for (const BoardPlacement& b : level.boards) {
        // The height is used twice: here for the legs, and in place() for the board's position.
        // The two have to agree for the legs to end at the ground.
        Object& board = make_board(world, b.size, b.position.y);
        place(board, root, b.position, b.rotation);
        if (b.path >= 0) {
            const auto at = static_cast<std::size_t>(b.path);
            enemy_placement::follow_path(world, board, path_settings(level.paths[at], *paths[at]));
        }
    }
    for (const BlockerPlacement& b : level.blockers) {
        // The kind serves as the object's name, its tag and the choice of mesh, so changing the
        // string changes all three.
        Object& blocker = world.create(b.kind, &root);
        blocker.set_tag(b.kind);
        blocker.add<BoxCollider>(b.size);
        blocker.add<Renderer>().mesh = blocker_mesh(b.kind, b.size);
        place(blocker, root, b.position, b.rotation);
    }
    if (level.level_type == 1) add_range_art(world, root, level);
    std::vector<ObjectRef> enemy_points;
    for (std::size_t i = 0; i < level.enemies.size(); ++i) {
        enemy_points.push_back(make_enemy_point(world, root, level.enemies[i], i, paths, level.paths).ref());
    }
    add_waves_and_alarm(world, root, level);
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

// Registration passes the record's own level field and not its place in the list: a record with
// level 7 becomes "level_7" wherever it stands.
std::string level_template_name(int level) { return "level_" + std::to_string(level); }

std::string battle_template_name(int index) { return "battle_env_" + std::to_string(index); }

void register_level_templates(World& world, const LevelData& data) {
    register_board_template(world);
    world.templates().add(explosion_template_name, make_explosion);
    for (const LevelRecord& level : data.levels) {
        const std::string name = level_template_name(level.level);
        // The factory captures copies of the record and the name, so it does not depend on data
        // after this function returns.
        world.templates().add(name, [level, name](World& w) -> Object& { return make_level(w, level, name); });
    }
    for (std::size_t i = 0; i < data.battle_environments.size(); ++i) {
        // Battle environments are numbered by position from 0, so inserting one renames those
        // after it.
        const LevelRecord level = data.battle_environments[i];
        const std::string name = battle_template_name(static_cast<int>(i));
        world.templates().add(name, [level, name](World& w) -> Object& { return make_level(w, level, name); });
    }
}

}  // namespace bc
