#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <unistd.h>

#include "platform/engine/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/cylinder_collider.h"
#include "platform/physics/physics.h"

// Each of our queries is measured beside Bullet's own on the same shapes, in one benchmark per
// pair; the end of the run lists each pair with its ratio.

namespace bc {
namespace {

constexpr int ray_count = 256;
constexpr float range = 500.0f;
// Boxes that walk between every two rays of the moving-field rows, as soldiers would.
constexpr int movers = 10;

btVector3 bt(const Vec3& v) { return {v.x, v.y, v.z}; }

// Half the width of a square field holding `count` shapes at one density: 1,000 on 200 m.
float half_width(std::int64_t count) { return 100.0f * std::sqrt(static_cast<float>(count) / 1000.0f); }

struct Box {
    Vec3 position;
    Vec3 size;
};

struct Ray {
    Vec3 origin;
    Vec3 direction;
};

// The same boxes and rays for both sides: boxes scattered over a square field, rays from head
// height towards random points on it, as a sniper's shots would go.
struct Field {
    std::vector<Box> boxes;
    std::vector<Ray> rays;

    explicit Field(std::int64_t box_count) {
        const float h = half_width(box_count);
        std::mt19937 rng(42);
        std::uniform_real_distribution<float> ground(-h, h);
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

// Where a walking box stands at its `step`th move: on a circle of 2 m round its place, 4 cm on.
Vec3 walked(const Vec3& home, int mover, std::size_t step) {
    const float angle = 0.02f * static_cast<float>(step) + static_cast<float>(mover);
    return home + 2.0f * Vec3(std::cos(angle), 0.0f, std::sin(angle));
}

// The field's colliders: its boxes, or cylinders along Z of the same extents (a board's face
// is one), which Bullet meets by an iterative convex cast rather than in closed form.
enum class Shape { box, cylinder };

float cylinder_radius(const Box& b) { return 0.5f * std::max(b.size.x, b.size.y); }

// Both kinds of world run two collision passes once built, as a game's world has before its
// first shot: Bullet then moves the objects that rest into its tree of static ones.
constexpr int settling_passes = 2;

// A world of ours with one static collider per box.
struct OurField {
    World world;
    std::vector<Object*> objects;

    OurField(const Field& field, Shape shape) {
        world.begin_build();
        for (const Box& b : field.boxes) {
            Object& o = world.create("Box");
            o.transform().set_position(b.position);
            if (shape == Shape::box) {
                o.add<BoxCollider>(b.size);
            } else {
                o.add<CylinderCollider>(cylinder_radius(b), b.size.z);
            }
            objects.push_back(&o);
        }
        world.end_build();
    }

    void settle() {
        for (int i = 0; i < settling_passes; ++i) world.system<Physics>().fixed_step(world, 0.02f);
    }

    const Physics& physics() { return world.system<Physics>(); }
};

// Bullet's collision world with the same static objects, set up the way Bullet serves static
// bodies best: filtered as static, asleep, their boxes updated only when they are moved.
struct BulletField {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    BulletField(const Field& field, Shape shape) {
        world.setForceUpdateAllAabbs(false);
        for (const Box& b : field.boxes) {
            if (shape == Shape::box) {
                add(std::make_unique<btBoxShape>(bt(b.size) * 0.5f), b.position);
            } else {
                const float r = cylinder_radius(b);
                add(std::make_unique<btCylinderShapeZ>(btVector3(r, r, 0.5f * b.size.z)), b.position);
            }
        }
    }
    BulletField(const BulletField&) = delete;
    BulletField& operator=(const BulletField&) = delete;

    ~BulletField() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }

    void settle() {
        for (int i = 0; i < settling_passes; ++i) world.performDiscreteCollisionDetection();
    }

    // Static objects by default; the soldiers' capsules get a group of their own to leave out.
    btCollisionObject& add(std::unique_ptr<btCollisionShape> shape, const Vec3& position,
                           int group = btBroadphaseProxy::StaticFilter) {
        shapes.push_back(std::move(shape));
        objects.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject& o = *objects.back();
        o.setCollisionShape(shapes.back().get());
        o.getWorldTransform().setOrigin(bt(position));
        o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        o.setActivationState(ISLAND_SLEEPING);
        const int statics = btBroadphaseProxy::StaticFilter | btBroadphaseProxy::CharacterFilter;
        world.addCollisionObject(&o, group, btBroadphaseProxy::AllFilter ^ statics);
        return o;
    }

    // As game code moves a Bullet object: a whole new pose, then its box in the broadphase.
    void move(btCollisionObject& o, const Vec3& position) {
        o.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(position)));
        world.updateSingleAabb(&o);
    }

    bool raycast(const Vec3& origin, const Vec3& direction, float length,
                 int groups = btBroadphaseProxy::AllFilter) {
        const btVector3 from = bt(origin);
        const btVector3 to = bt(origin + direction * length);
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        callback.m_collisionFilterMask = groups;
        world.rayTest(from, to, callback);
        return callback.hasHit();
    }
};

// Times the two sides of a pair in turn within each iteration, so that both meet the same
// machine, and reports each side's time per item and their ratio. Each side runs all its
// items in one go, with the caches to itself, as each would in a game of its own.
class PairClock {
public:
    // Runs `ours(i)` for i in 0 .. count - 1, then `bullet(i)`.
    template <class Ours, class Bullet>
    void run(std::size_t count, Ours&& ours, Bullet&& bullet) {
        ours_ += timed([&] {
            for (std::size_t i = 0; i < count; ++i) ours(i);
        });
        bullet_ += timed([&] {
            for (std::size_t i = 0; i < count; ++i) bullet(i);
        });
    }

    // `item` names what one time is for: a ray, a moved object, a frame.
    void report(benchmark::State& state, double items_per_iteration, const char* item) const {
        const double items = items_per_iteration * static_cast<double>(state.iterations());
        state.counters["ours_us"] = ours_ / items * 1e6;
        state.counters["bullet_us"] = bullet_ / items * 1e6;
        state.counters["ratio"] = ours_ / bullet_;
        state.SetLabel(std::string("per ") + item);
    }

private:
    template <class Run>
    static double timed(Run&& run) {
        const auto start = std::chrono::steady_clock::now();
        run();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    double ours_ = 0.0;
    double bullet_ = 0.0;
};

// Both sides should see the same things, or the pair compares different work; rays that
// graze an edge may go either way, as the two sides' rays end at different lengths.
void report_hit_gap(benchmark::State& state, std::int64_t ours, std::int64_t bullet, double rays_per_iteration) {
    const double rays = rays_per_iteration * static_cast<double>(state.iterations());
    state.counters["hit_gap"] = static_cast<double>(std::abs(ours - bullet)) / rays;
}

// Every ray of the field, on a field at rest: between two moves a query costs only its ray.
template <Shape shape>
void raycast(benchmark::State& state) {
    const Field field(state.range(0));
    OurField ours(field, shape);
    BulletField bullet(field, shape);
    ours.settle();
    bullet.settle();
    const Physics& physics = ours.physics();
    PairClock clock;
    std::int64_t our_hits = 0;
    std::int64_t bullet_hits = 0;
    for (auto _ : state) {
        clock.run(
            field.rays.size(),
            [&](std::size_t i) {
                const Ray& r = field.rays[i];
                our_hits += physics.raycast(r.origin, r.direction, range).has_value();
            },
            [&](std::size_t i) {
                const Ray& r = field.rays[i];
                bullet_hits += bullet.raycast(r.origin, r.direction, range);
            });
    }
    report_hit_gap(state, our_hits, bullet_hits, ray_count);
    clock.report(state, ray_count, "ray");
}

// The walking boxes' next step: ours are moved on their objects, Bullet's by hand.
void walk(OurField& ours, const Field& field, std::size_t step) {
    for (int m = 0; m < movers; ++m) {
        ours.objects[m]->transform().set_position(walked(field.boxes[m].position, m, step));
    }
}

void walk(BulletField& bullet, const Field& field, std::size_t step) {
    for (int m = 0; m < movers; ++m) bullet.move(*bullet.objects[m], walked(field.boxes[m].position, m, step));
}

// Before every ray the walking boxes each take a step; ours catches up with them in the query.
void raycast_moving(benchmark::State& state) {
    const Field field(state.range(0));
    OurField ours(field, Shape::box);
    BulletField bullet(field, Shape::box);
    ours.settle();
    bullet.settle();
    const Physics& physics = ours.physics();
    PairClock clock;
    std::size_t steps = 0;
    std::int64_t our_hits = 0;
    std::int64_t bullet_hits = 0;
    for (auto _ : state) {
        clock.run(
            field.rays.size(),
            [&](std::size_t i) {
                walk(ours, field, steps + i);
                const Ray& r = field.rays[i];
                our_hits += physics.raycast(r.origin, r.direction, range).has_value();
            },
            [&](std::size_t i) {
                walk(bullet, field, steps + i);
                const Ray& r = field.rays[i];
                bullet_hits += bullet.raycast(r.origin, r.direction, range);
            });
        steps += field.rays.size();
    }
    report_hit_gap(state, our_hits, bullet_hits, ray_count);
    clock.report(state, ray_count, "ray");
}

// What catching up costs for each object moved: the walking boxes step, then a query of no
// length, which meets nothing once it has caught up; Bullet's objects are moved by hand.
void moves(benchmark::State& state) {
    const Field field(state.range(0));
    OurField ours(field, Shape::box);
    BulletField bullet(field, Shape::box);
    ours.settle();
    bullet.settle();
    const Physics& physics = ours.physics();
    PairClock clock;
    std::size_t steps = 0;
    for (auto _ : state) {
        clock.run(
            ray_count,
            [&](std::size_t i) {
                walk(ours, field, steps + i);
                benchmark::DoNotOptimize(physics.raycast(Vec3(0.0f), math::forward, 0.0f));
            },
            [&](std::size_t i) { walk(bullet, field, steps + i); });
        steps += ray_count;
    }
    clock.report(state, ray_count * movers, "moved object");
}

constexpr int field_boxes = 100;
constexpr int soldier_layer = 9;
constexpr float capsule_radius = 0.4f;
constexpr float capsule_height = 1.8f;
constexpr float walk_step = 1.5f / 60.0f;  // a walk, one frame at 60 frames a second
constexpr float look_ahead = 2.0f;

// Soldiers on the 100-box field: each frame every one takes a step, turning back at the
// field's edge, and casts one ray ahead of it from its chest that sees the field and not
// soldiers, its own capsule included.
struct Walkers {
    struct Walker {
        Vec3 position;
        Vec3 heading;
    };

    std::vector<Walker> walkers;
    float edge = half_width(field_boxes);

    explicit Walkers(std::int64_t count) {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> ground(-edge, edge);
        std::uniform_real_distribution<float> turn(0.0f, 6.2831853f);
        for (std::int64_t i = 0; i < count; ++i) {
            const float a = turn(rng);
            walkers.push_back({{ground(rng), 0.5f * capsule_height, ground(rng)}, {std::cos(a), 0.0f, std::sin(a)}});
        }
    }

    const Walker& step(std::size_t i) {
        Walker& w = walkers[i];
        w.position += w.heading * walk_step;
        if (std::abs(w.position.x) > edge) w.heading.x = -w.heading.x;
        if (std::abs(w.position.z) > edge) w.heading.z = -w.heading.z;
        return w;
    }

    static Vec3 chest(const Walker& w) { return w.position + Vec3(0.0f, 0.4f, 0.0f); }
};

// A frame of N soldiers, ours and Bullet's: the time per frame, and per soldier so that a
// cost linear in N shows as a flat line.
void capsules(benchmark::State& state) {
    const std::int64_t count = state.range(0);
    const Field field(field_boxes);
    OurField ours(field, Shape::box);
    BulletField bullet(field, Shape::box);
    Walkers our_walkers(count);
    Walkers bullet_walkers(count);
    std::vector<Object*> our_capsules;
    std::vector<btCollisionObject*> bullet_capsules;
    ours.world.begin_build();
    for (const Walkers::Walker& w : our_walkers.walkers) {
        Object& o = ours.world.create("Soldier");
        o.set_layer(soldier_layer);
        o.transform().set_position(w.position);
        o.add<CapsuleCollider>(capsule_radius, capsule_height);
        our_capsules.push_back(&o);
        const float cylinder = capsule_height - 2.0f * capsule_radius;
        bullet_capsules.push_back(&bullet.add(std::make_unique<btCapsuleShape>(capsule_radius, cylinder), w.position,
                                              btBroadphaseProxy::CharacterFilter));
    }
    ours.world.end_build();
    ours.settle();
    bullet.settle();
    const Physics& physics = ours.physics();
    const std::uint32_t our_mask = ~layer_bit(soldier_layer);
    const int bullet_mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::CharacterFilter;
    PairClock clock;
    std::int64_t our_hits = 0;
    std::int64_t bullet_hits = 0;
    for (auto _ : state) {
        clock.run(
            our_capsules.size(),
            [&](std::size_t i) {
                const Walkers::Walker& w = our_walkers.step(i);
                our_capsules[i]->transform().set_position(w.position);
                our_hits += physics.raycast(Walkers::chest(w), w.heading, look_ahead, our_mask).has_value();
            },
            [&](std::size_t i) {
                const Walkers::Walker& w = bullet_walkers.step(i);
                bullet.move(*bullet_capsules[i], w.position);
                bullet_hits += bullet.raycast(Walkers::chest(w), w.heading, look_ahead, bullet_mask);
            });
    }
    report_hit_gap(state, our_hits, bullet_hits, static_cast<double>(count));
    clock.report(state, 1.0, "frame");
    state.counters["ours_per_capsule_us"] = state.counters["ours_us"] / static_cast<double>(count);
    state.counters["bullet_per_capsule_us"] = state.counters["bullet_us"] / static_cast<double>(count);
}

void field_sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
}
void walker_counts(benchmark::internal::Benchmark* b) {
    b->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(raycast<Shape::box>)->Name("raycast")->Apply(field_sizes);
BENCHMARK(raycast_moving)->Apply(field_sizes);
BENCHMARK(moves)->Apply(field_sizes);
BENCHMARK(raycast<Shape::cylinder>)->Name("raycast_cylinders")->Apply(field_sizes);
BENCHMARK(capsules)->Apply(walker_counts);

// The usual table, then each pair again with its ratio: from the medians when the run
// repeated, else from the one measurement.
class PairReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, as the library's own table does by default.
    PairReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) record(run);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-24s %-16s %12s %12s %7s\n", "ours beside Bullet", "time", "ours us", "Bullet us", "ratio");
        for (const std::string& name : order_) {
            const Row& row = rows_[name];
            std::printf("%-24s %-16s %12.3f %12.3f %7.2f", name.c_str(), row.item.c_str(), row.ours, row.bullet,
                        row.ratio);
            if (row.ours_per_capsule > 0.0) {
                std::printf("   per capsule %.3f / %.3f us", row.ours_per_capsule, row.bullet_per_capsule);
            }
            std::printf("\n");
        }
    }

private:
    struct Row {
        bool median = false;
        std::string item;
        double ours = 0.0;
        double bullet = 0.0;
        double ratio = 0.0;
        double ours_per_capsule = 0.0;
        double bullet_per_capsule = 0.0;
    };

    static double counter(const Run& run, const char* name) {
        const auto it = run.counters.find(name);
        return it == run.counters.end() ? 0.0 : it->second.value;
    }

    void record(const Run& run) {
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !median)) return;
        if (!run.counters.contains("ratio")) return;
        const std::string name = run.run_name.function_name + "/" + run.run_name.args;
        if (!rows_.contains(name)) order_.push_back(name);
        Row& row = rows_[name];
        if (row.median && !median) return;
        row = {median,
               run.report_label,
               counter(run, "ours_us"),
               counter(run, "bullet_us"),
               counter(run, "ratio"),
               counter(run, "ours_per_capsule_us"),
               counter(run, "bullet_per_capsule_us")};
    }

    std::map<std::string, Row> rows_;
    std::vector<std::string> order_;
};

}  // namespace
}  // namespace bc

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bc::PairReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
