#include <benchmark/benchmark.h>

#include <algorithm>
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

// Each of our queries is measured beside Bullet's own on the same shapes, as "row/ours/N" and
// "row/bullet/N"; the end of the run lists each pair with its ratio.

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

    const Physics& physics() { return world.system<Physics>(); }
};

// Bullet's collision world with the same static objects, filtered as Bullet files static bodies.
struct BulletField {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    BulletField(const Field& field, Shape shape) {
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

    // Static objects by default; the soldiers' capsules get a group of their own to leave out.
    btCollisionObject& add(std::unique_ptr<btCollisionShape> shape, const Vec3& position,
                           int group = btBroadphaseProxy::StaticFilter) {
        shapes.push_back(std::move(shape));
        objects.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject& o = *objects.back();
        o.setCollisionShape(shapes.back().get());
        o.getWorldTransform().setOrigin(bt(position));
        o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        const int statics = btBroadphaseProxy::StaticFilter | btBroadphaseProxy::CharacterFilter;
        world.addCollisionObject(&o, group, btBroadphaseProxy::AllFilter ^ statics);
        return o;
    }

    void move(btCollisionObject& o, const Vec3& position) {
        o.getWorldTransform().setOrigin(bt(position));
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

void report_hits(benchmark::State& state, std::int64_t hits) {
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// Queries between two moves: nothing to catch up with, only the ray.
template <Shape shape>
void raycast_ours(benchmark::State& state) {
    const Field field(state.range(0));
    OurField ours(field, shape);
    const Physics& physics = ours.physics();
    std::size_t i = 0;
    std::int64_t hits = 0;
    for (auto _ : state) {
        const Ray& r = field.rays[i++ % field.rays.size()];
        hits += physics.raycast(r.origin, r.direction, range).has_value();
    }
    report_hits(state, hits);
}

template <Shape shape>
void raycast_bullet(benchmark::State& state) {
    const Field field(state.range(0));
    BulletField bullet(field, shape);
    std::size_t i = 0;
    std::int64_t hits = 0;
    for (auto _ : state) {
        const Ray& r = field.rays[i++ % field.rays.size()];
        hits += bullet.raycast(r.origin, r.direction, range);
    }
    report_hits(state, hits);
}

// Before every ray the walking boxes each take a step: our query catches up with them.
void raycast_moving_ours(benchmark::State& state) {
    const Field field(state.range(0));
    OurField ours(field, Shape::box);
    const Physics& physics = ours.physics();
    std::size_t i = 0;
    std::int64_t hits = 0;
    for (auto _ : state) {
        for (int m = 0; m < movers; ++m) {
            ours.objects[m]->transform().set_position(walked(field.boxes[m].position, m, i));
        }
        const Ray& r = field.rays[i++ % field.rays.size()];
        hits += physics.raycast(r.origin, r.direction, range).has_value();
    }
    report_hits(state, hits);
}

void raycast_moving_bullet(benchmark::State& state) {
    const Field field(state.range(0));
    BulletField bullet(field, Shape::box);
    std::size_t i = 0;
    std::int64_t hits = 0;
    for (auto _ : state) {
        for (int m = 0; m < movers; ++m) bullet.move(*bullet.objects[m], walked(field.boxes[m].position, m, i));
        const Ray& r = field.rays[i++ % field.rays.size()];
        hits += bullet.raycast(r.origin, r.direction, range);
    }
    report_hits(state, hits);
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

void report_capsules(benchmark::State& state) {
    state.counters["per_capsule"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void capsules_ours(benchmark::State& state) {
    const Field field(field_boxes);
    OurField ours(field, Shape::box);
    Walkers walkers(state.range(0));
    std::vector<Object*> capsules;
    ours.world.begin_build();
    for (const Walkers::Walker& w : walkers.walkers) {
        Object& o = ours.world.create("Soldier");
        o.set_layer(soldier_layer);
        o.transform().set_position(w.position);
        o.add<CapsuleCollider>(capsule_radius, capsule_height);
        capsules.push_back(&o);
    }
    ours.world.end_build();
    const Physics& physics = ours.physics();
    const std::uint32_t field_only = ~layer_bit(soldier_layer);
    for (auto _ : state) {
        for (std::size_t i = 0; i < capsules.size(); ++i) {
            const Walkers::Walker& w = walkers.step(i);
            capsules[i]->transform().set_position(w.position);
            benchmark::DoNotOptimize(physics.raycast(Walkers::chest(w), w.heading, look_ahead, field_only));
        }
    }
    report_capsules(state);
}

void capsules_bullet(benchmark::State& state) {
    const Field field(field_boxes);
    BulletField bullet(field, Shape::box);
    Walkers walkers(state.range(0));
    std::vector<btCollisionObject*> capsules;
    for (const Walkers::Walker& w : walkers.walkers) {
        const float cylinder = capsule_height - 2.0f * capsule_radius;
        capsules.push_back(&bullet.add(std::make_unique<btCapsuleShape>(capsule_radius, cylinder), w.position,
                                       btBroadphaseProxy::CharacterFilter));
    }
    const int field_only = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::CharacterFilter;
    for (auto _ : state) {
        for (std::size_t i = 0; i < capsules.size(); ++i) {
            const Walkers::Walker& w = walkers.step(i);
            bullet.move(*capsules[i], w.position);
            benchmark::DoNotOptimize(bullet.raycast(Walkers::chest(w), w.heading, look_ahead, field_only));
        }
    }
    report_capsules(state);
}

void field_sizes(benchmark::internal::Benchmark* b) { b->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond); }
void walker_counts(benchmark::internal::Benchmark* b) { b->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond); }

BENCHMARK(raycast_ours<Shape::box>)->Name("raycast/ours")->Apply(field_sizes);
BENCHMARK(raycast_bullet<Shape::box>)->Name("raycast/bullet")->Apply(field_sizes);
BENCHMARK(raycast_moving_ours)->Name("raycast_moving/ours")->Apply(field_sizes);
BENCHMARK(raycast_moving_bullet)->Name("raycast_moving/bullet")->Apply(field_sizes);
BENCHMARK(raycast_ours<Shape::cylinder>)->Name("raycast_cylinders/ours")->Apply(field_sizes);
BENCHMARK(raycast_bullet<Shape::cylinder>)->Name("raycast_cylinders/bullet")->Apply(field_sizes);
BENCHMARK(capsules_ours)->Name("capsules/ours")->Apply(walker_counts);
BENCHMARK(capsules_bullet)->Name("capsules/bullet")->Apply(walker_counts);

// The usual table, then each "row/ours/N" beside its "row/bullet/N": medians when the run
// repeated, else the one measurement.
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
        std::printf("\n%-28s %12s %12s %7s %16s\n", "ours beside Bullet", "ours us", "Bullet us", "ratio",
                    "ours per capsule");
        for (const std::string& key : order_) {
            const Pair& p = pairs_[key];
            if (!p.ours.seen || !p.bullet.seen) continue;
            std::printf("%-28s %12.3f %12.3f %7.2f", key.c_str(), p.ours.micros, p.bullet.micros,
                        p.ours.micros / p.bullet.micros);
            if (p.ours.per_capsule > 0.0) std::printf(" %13.3f us", p.ours.per_capsule);
            std::printf("\n");
        }
    }

private:
    struct Measure {
        bool seen = false;
        bool median = false;
        double micros = 0.0;
        double per_capsule = 0.0;
    };
    struct Pair {
        Measure ours;
        Measure bullet;
    };

    void record(const Run& run) {
        const bool aggregate = run.run_type == Run::RT_Aggregate;
        if (run.error_occurred || (aggregate && run.aggregate_name != "median")) return;
        const std::string& name = run.run_name.function_name;
        const std::size_t slash = name.rfind('/');
        if (slash == std::string::npos) return;
        const std::string side = name.substr(slash + 1);
        if (side != "ours" && side != "bullet") return;
        const std::string key = name.substr(0, slash) + "/" + run.run_name.args;
        if (!pairs_.contains(key)) order_.push_back(key);
        Measure& m = side == "ours" ? pairs_[key].ours : pairs_[key].bullet;
        if (m.median && !aggregate) return;
        const double to_micros = 1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        m = {true, aggregate, run.GetAdjustedRealTime() * to_micros, 0.0};
        if (auto it = run.counters.find("per_capsule"); it != run.counters.end()) m.per_capsule = it->second.value * 1e6;
    }

    std::map<std::string, Pair> pairs_;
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
