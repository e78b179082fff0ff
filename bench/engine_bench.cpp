#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/world.h"

namespace bc {
namespace {

class Target : public Behaviour {
    BC_BEHAVIOUR(Target, Behaviour)

public:
    // Kept out of line so both benchmarks pay for one real call and compare only the dispatch.
    [[gnu::noinline]] virtual void hit(int damage) { total_ += damage; }
    int total() const { return total_; }

private:
    int total_ = 0;
};

BC_MESSAGES(Target, BC_HANDLER(Target, hit))

// A component without handlers, so delivery has something to look past.
class Bystander : public Behaviour {};

class Mover : public Behaviour {
public:
    void update() override { travelled_ += world().time().delta; }

private:
    float travelled_ = 0.0f;
};

class Idle : public Behaviour {};

void message_by_name(benchmark::State& state) {
    World world;
    Object& o = world.create("Target");
    o.add<Bystander>();
    Target& target = o.add<Target>();
    o.add<Bystander>();
    const Value damage = 1;
    for (auto _ : state) world.send_message(o, "hit", damage);
    benchmark::DoNotOptimize(target.total());
}
BENCHMARK(message_by_name);

void direct_virtual_call(benchmark::State& state) {
    World world;
    Target* target = &world.create("Target").add<Target>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(target);
        target->hit(1);
    }
    benchmark::DoNotOptimize(target->total());
}
BENCHMARK(direct_virtual_call);

void find_with_tag_last_of_1000(benchmark::State& state) {
    World world;
    for (int i = 0; i < 1000; ++i) world.create("Object " + std::to_string(i)).set_tag(i == 999 ? "Player" : "Prop");
    for (auto _ : state) benchmark::DoNotOptimize(world.find_with_tag("Player"));
}
BENCHMARK(find_with_tag_last_of_1000);

template <class B>
void frame_of_1000(benchmark::State& state) {
    World world;
    for (int i = 0; i < 1000; ++i) world.create("Object " + std::to_string(i)).add<B>();
    world.step(1.0f / 60.0f);
    for (auto _ : state) world.step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(frame_of_1000<Mover>)->Name("frame_of_1000_updating_behaviours");
BENCHMARK(frame_of_1000<Idle>)->Name("frame_of_1000_behaviours_overriding_nothing");

// Waits a little game time, then a little real time, for ever: every frame ends one wait of each clock.
class Alternator : public Behaviour {
public:
    void start() override { start_sequence(alternate()); }

private:
    Task alternate() {
        for (;;) {
            co_await wait_seconds{0.01f};
            co_await wait_real_seconds{0.01f};
        }
    }
};

void frame_of_1000_sequences_waiting_on_both_clocks(benchmark::State& state) {
    World world;
    for (int i = 0; i < 1000; ++i) world.create("Object " + std::to_string(i)).add<Alternator>();
    world.step(1.0f / 60.0f);
    for (auto _ : state) world.step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(frame_of_1000_sequences_waiting_on_both_clocks);

}  // namespace
}  // namespace bc

BENCHMARK_MAIN();
