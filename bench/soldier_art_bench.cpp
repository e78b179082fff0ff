#include <benchmark/benchmark.h>

#include "content/soldier_art.h"
#include "platform/engine/world.h"
#include "platform/media/animation.h"
#include "platform/media/camera.h"

// What the soldiers' art costs a headless frame: N soldier bodies posed from their clips
// (half walking, half replaying the firing clip, as firing soldiers do), each with a health bar
// turned to the camera, against N plain objects in the same run. The difference is the art's
// share of a mission frame with N soldiers.
namespace bc {
namespace {

void build(World& world, int soldiers, bool art) {
    world.scenes().add("bench", 1, [=](World& w) {
        Object& camera = w.create("camera");
        camera.set_tag("MainCamera");
        camera.add<Camera>();
        for (int i = 0; i < soldiers; ++i) {
            Object& soldier = w.create("soldier");
            soldier.transform().set_position({static_cast<float>(i % 10) * 3.0f, 0.0f, 40.0f + static_cast<float>(i / 10) * 3.0f});
            if (!art) continue;
            const SoldierBody body = add_soldier_body(w, soldier, soldier_look(static_cast<std::uint32_t>(i)));
            add_health_bar(w, soldier, 2.3f);
            body.animation->play(i % 2 == 0 ? soldier_clip::moving : soldier_clip::firing);
        }
    });
    world.load_scene_now("bench");
}

void frame(benchmark::State& state, bool art) {
    World world(1);
    const int soldiers = static_cast<int>(state.range(0));
    build(world, soldiers, art);
    std::vector<Animation*> firing;
    for (Animation* a : world.find_all<Animation>()) {
        if (a->has_clip(soldier_clip::firing) && a->is_playing(soldier_clip::firing)) firing.push_back(a);
    }
    for (auto _ : state) {
        world.step(1.0f / 60.0f);
        // A firing soldier plays its clip again whenever it has ended.
        for (Animation* a : firing) {
            if (!a->is_playing()) a->play(soldier_clip::firing);
        }
    }
}

void BM_FrameWithSoldierArt(benchmark::State& state) { frame(state, true); }
void BM_FrameWithoutArt(benchmark::State& state) { frame(state, false); }

BENCHMARK(BM_FrameWithSoldierArt)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithoutArt)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bc

BENCHMARK_MAIN();
