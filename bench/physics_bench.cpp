#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/engine/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/cylinder_collider.h"
#include "platform/physics/physics.h"

namespace bc {
namespace {

constexpr int ray_count = 256;
constexpr float range = 500.0f;

struct Box {
    Vec3 position;
    Vec3 size;
};

struct Ray {
    Vec3 origin;
    Vec3 direction;
};

// The same boxes and rays for both sides: boxes scattered over a 200 m square field, rays from
// head height towards random points on it, as a sniper's shots would go.
struct Field {
    std::vector<Box> boxes;
    std::vector<Ray> rays;

    explicit Field(std::int64_t box_count) {
        std::mt19937 rng(42);
        std::uniform_real_distribution<float> ground(-100.0f, 100.0f);
        std::uniform_real_distribution<float> extent(0.5f, 4.0f);
        for (std::int64_t i = 0; i < box_count; ++i) {
            boxes.push_back({{ground(rng), extent(rng), ground(rng)}, {extent(rng), extent(rng) * 2.0f, extent(rng)}});
        }
        for (int i = 0; i < ray_count; ++i) {
            const Vec3 origin{ground(rng), 1.7f, ground(rng)};
            const Vec3 target{ground(rng), 0.0f, ground(rng)};
            rays.push_back({origin, glm::normalize(target - origin)});
        }
    }
};

// The field's colliders: its boxes, or cylinders along Z of the same extents (a board's face
// is one), which Bullet meets by an iterative convex cast rather than in closed form.
enum class Shape { box, cylinder };

// Our query also checks every static collider's object for moves since the last look.
template <Shape shape>
void raycast_through_physics(benchmark::State& state) {
    const Field field(state.range(0));
    World world;
    world.begin_build();
    for (const Box& b : field.boxes) {
        Object& o = world.create("Box");
        o.transform().set_position(b.position);
        if constexpr (shape == Shape::box) {
            o.add<BoxCollider>(b.size);
        } else {
            o.add<CylinderCollider>(0.5f * std::max(b.size.x, b.size.y), b.size.z);
        }
    }
    world.end_build();
    const Physics& physics = world.system<Physics>();
    std::size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const Ray& r = field.rays[i++ % field.rays.size()];
        hits += physics.raycast(r.origin, r.direction, range).has_value();
    }
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(raycast_through_physics<Shape::box>)->Name("raycast_through_physics")->Arg(1000)->Arg(100);
BENCHMARK(raycast_through_physics<Shape::cylinder>)->Name("raycast_on_cylinders_through_physics")->Arg(1000)->Arg(100);

void raycast_on_bullet_directly(benchmark::State& state) {
    const Field field(state.range(0));
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (const Box& b : field.boxes) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
        objects.push_back(std::make_unique<btCollisionObject>());
        objects.back()->setCollisionShape(shapes.back().get());
        objects.back()->getWorldTransform().setOrigin(btVector3(b.position.x, b.position.y, b.position.z));
        world.addCollisionObject(objects.back().get());
    }
    std::size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const Ray& r = field.rays[i++ % field.rays.size()];
        const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
        const Vec3 end = r.origin + r.direction * range;
        const btVector3 to(end.x, end.y, end.z);
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        world.rayTest(from, to, callback);
        hits += callback.hasHit();
    }
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    for (auto& o : objects) world.removeCollisionObject(o.get());
}
BENCHMARK(raycast_on_bullet_directly)->Arg(1000)->Arg(100);

}  // namespace
}  // namespace bc

BENCHMARK_MAIN();
