#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/clock_display.h"
#include "core/time_controller.h"
#include "platform/engine/world.h"
#include "platform/input/device.h"
#include "platform/input/input.h"
#include "platform/media/camera.h"
#include "platform/media/media.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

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
    for (auto _ : state) world.send_message(o, "hit"_msg, damage);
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

// A name only known at run time is looked up among the interned names at every send.
void message_by_name_looked_up_per_send(benchmark::State& state) {
    World world;
    Object& o = world.create("Target");
    o.add<Bystander>();
    Target& target = o.add<Target>();
    o.add<Bystander>();
    const std::string name = "hit";
    const Value damage = 1;
    for (auto _ : state) world.send_message(o, name, damage);
    benchmark::DoNotOptimize(target.total());
}
BENCHMARK(message_by_name_looked_up_per_send);

// 1000 objects tagged "Prop" but the last, which is the one looked for.
void make_props(World& world) {
    for (int i = 0; i < 1000; ++i) world.create("Object " + std::to_string(i)).set_tag(i == 999 ? "Player" : "Prop");
}

void find_with_tag_last_of_1000(benchmark::State& state) {
    World world;
    make_props(world);
    for (auto _ : state) benchmark::DoNotOptimize(world.find_with_tag("Player"));
}
BENCHMARK(find_with_tag_last_of_1000);

void compare_tag_over_1000(benchmark::State& state) {
    World world;
    make_props(world);
    for (auto _ : state) {
        int matches = 0;
        for (const auto& o : world.objects()) matches += o->compare_tag("Player");
        benchmark::DoNotOptimize(matches);
    }
}
BENCHMARK(compare_tag_over_1000);

// A rifle scope's camera and the main one behind 1000 objects, asked for once a frame or more.
void main_camera_among_1000_objects(benchmark::State& state) {
    World world;
    for (int i = 0; i < 1000; ++i) world.create("Object " + std::to_string(i)).add<Idle>();
    world.create("Scope").add<Camera>().depth = 1.0f;
    Object& eye = world.create("MainCamera");
    eye.set_tag("MainCamera");
    eye.add<Camera>();
    for (auto _ : state) benchmark::DoNotOptimize(Camera::main(world));
}
BENCHMARK(main_camera_among_1000_objects);

// Five systems made; the one asked for was made last.
void system_lookup(benchmark::State& state) {
    World world;
    world.system<Media>();
    world.system<Input>();
    world.system<Ui>();
    world.system<Device>();
    for (auto _ : state) benchmark::DoNotOptimize(&world.system<Device>());
}
BENCHMARK(system_lookup);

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

void frame_of_1000_behaviours_10_updating(benchmark::State& state) {
    World world;
    for (int i = 0; i < 1000; ++i) {
        Object& o = world.create("Object " + std::to_string(i));
        if (i % 100 == 0) {
            o.add<Mover>();
        } else {
            o.add<Idle>();
        }
    }
    world.step(1.0f / 60.0f);
    for (auto _ : state) world.step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(frame_of_1000_behaviours_10_updating);

// A scene of N updating objects replaced by an empty one: every object and behaviour leaves.
void unload_scene(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    world.scenes().add("full", 1, [count](World& w) {
        for (int i = 0; i < count; ++i) w.create("Object " + std::to_string(i)).add<Mover>();
    });
    world.scenes().add("empty", 2, [](World&) {});
    for (auto _ : state) {
        state.PauseTiming();
        world.load_scene_now("full");
        world.step(1.0f / 60.0f);
        state.ResumeTiming();
        world.load_scene_now("empty");
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(unload_scene)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond);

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

// The mission clock as the heads-up display gets it: once a frame, counting five minutes down.
template <class Show>
void clock_per_frame(benchmark::State& state, Show show) {
    World world;
    Text& text = world.create("time_remain_text").add<Text>();
    float left = 300.0f;
    for (auto _ : state) {
        left = left > 0.0f ? left - 1.0f / 60.0f : 300.0f;
        show(text, left);
        benchmark::DoNotOptimize(text.text.data());
    }
}

void clock_text_formatted_every_frame(benchmark::State& state) {
    clock_per_frame(state, [](Text& text, float left) { text.text = clock_text(left); });
}
BENCHMARK(clock_text_formatted_every_frame);

void clock_display_per_frame(benchmark::State& state) {
    ClockDisplay display;
    clock_per_frame(state, [&](Text& text, float left) { display.show(text, left); });
}
BENCHMARK(clock_display_per_frame);

// The console report, then how many times a direct virtual call a message by name costs, from
// the median of the repetitions when there are several.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || run.run_type == Run::RT_Iteration) times_[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto message = times_.find("message_by_name");
        const auto call = times_.find("direct_virtual_call");
        if (message == times_.end() || call == times_.end() || call->second <= 0.0) return;
        std::printf("message by name / direct virtual call: %.2fx (%.2f ns / %.2f ns)\n",
                    message->second / call->second, message->second, call->second);
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace
}  // namespace bc

int main(int argc, char** argv) {
    // Once a thread has existed, shared_ptr counts are changed atomically; measure with that cost.
    std::thread([] {}).join();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bc::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
