#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "combat/Damage.h"
#include "combat/DamageManager.h"
#include "combat/player_damage_controller.h"
#include "combat/store_item_controller.h"
#include "content/combat_templates.h"
#include "platform/physics/box_collider.h"
#include "platform/services/settings_store.h"
#include "platform/ui/image.h"

// What the player's items and the explosions cost: an explosive shot going off among
// destructible objects, a frame of the player's health with its flash fading, and a frame of
// the jet flying over while soldiers die.

namespace bc {
namespace {

// `count` destructible boxes scattered within 18 units of the origin, all in an explosion's reach.
void scatter_destructibles(World& world, int count) {
    for (int i = 0; i < count; ++i) {
        Object& o = world.create("destructible");
        const float a = static_cast<float>(i) * 2.39996f;
        const float r = 18.0f * static_cast<float>(i + 1) / static_cast<float>(count);
        o.transform().set_position(Vec3(r * std::cos(a), 0.0f, r * std::sin(a)));
        o.add<BoxCollider>();
        o.add<DamageManager>().HP = 1 << 30;
    }
}

void BM_ExplosiveShotAmongDestructibles(benchmark::State& state) {
    World world;
    scatter_destructibles(world, static_cast<int>(state.range(0)));
    world.step(1.0f / 60.0f);
    for (auto _ : state) {
        Object& shot = world.create("shot");
        Damage& damage = shot.add<Damage>();
        damage.Explosive = true;
        damage.Active();
        world.step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExplosiveShotAmongDestructibles)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// A headless frame with the player's health open to hits and its flash fading, taking a hit
// every frame (all but the heavy ones ignored inside the window).
void BM_PlayerHealthFrame(benchmark::State& state) {
    World world;
    const std::string dir = "/tmp/items_bench_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    SettingsStore store(SettingsStore::file_in(dir));
    world.set_service(&store);
    Object& rules = world.create("rules");
    rules.set_tag("ingamegui");
    Image& flash = world.create("flash").add<Image>();
    Object& player = world.create("player");
    player.set_tag("Player");
    player_damage_controller& health = player.add<player_damage_controller>();
    health.damage_shower_texture = flash.ref<Image>();
    world.step(1.0f / 60.0f);
    for (auto _ : state) {
        health.make_damage(0.0f);
        world.step(1.0f / 60.0f);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PlayerHealthFrame)->Unit(benchmark::kMicrosecond);

// Frames of the jet's fly-over while `count` soldiers (stand-ins) are told to die.
void BM_JetFlyOverFrame(benchmark::State& state) {
    World world;
    register_combat_templates(world);
    Object& player = world.create("player");
    player.set_tag("Player");
    for (int i = 0; i < state.range(0); ++i) world.create("soldier").set_tag("enemy_soldier");
    world.instantiate(store_item_controller::jet_template, Vec3(0.0f), math::identity());
    for (int frame = 0; frame < 95; ++frame) world.step(1.0f / 60.0f);  // past the wait before flying
    for (auto _ : state) world.step(1.0f / 60.0f);
}
BENCHMARK(BM_JetFlyOverFrame)->Arg(100)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bc

BENCHMARK_MAIN();
