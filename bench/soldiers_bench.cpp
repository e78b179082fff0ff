#include <benchmark/benchmark.h>

#include <string>

#include "content/game_content.h"
#include "content/level_data.h"
#include "core/GameManager.h"
#include "core/game_data.h"
#include "platform/engine/world.h"
#include "platform/services/ad_mediation.h"
#include "platform/services/settings_store.h"
#include "platform/ui/ui.h"
#include "weapon/golden_effect_controller.h"
#include "scratch_dir.h"

// A headless mission frame on an island level with 100 live soldiers, half of them walking
// paths, all alarmed and firing, their bullets in flight, beside the frame of the same level
// with no soldiers, in the same run. The player wears armour enough to outlive the run, so the
// soldiers never stop.
namespace bc {
namespace {

using bench::ScratchDir;

constexpr float frame = 1.0f / 60.0f;
constexpr int soldier_count = 100;
// Seconds played before timing, so that every soldier fires and bullets are in the air.
constexpr float warm_up = 3.0f;

LevelRecord island_level(int soldiers) {
    LevelRecord level;
    level.level = 1;
    level.level_type = 0;
    level.anchor.position = Vec3(0.0f, 14.0f, -112.5f);
    level.player_start_pos = Vec3(0.0f, 1.6f, 0.0f);
    level.require_score = 10000;
    level.total_bullets = 500;
    level.total_time = 3600.0f;
    level.alarm_after = 0.5f;
    for (int row = 0; row < 10; ++row) {
        const float ahead = 45.0f + 8.0f * static_cast<float>(row);
        level.paths.push_back({{Vec3(-40.0f, -11.5f, ahead), Vec3(40.0f, -11.5f, ahead), Vec3(0.0f, -11.5f, ahead + 3.0f)},
                               row % 2 == 0, 1.5f, false});
    }
    for (int i = 0; i < soldiers; ++i) {
        EnemyPlacement e;
        e.position = Vec3(-45.0f + 10.0f * static_cast<float>(i % 10), -11.5f, 45.0f + 8.0f * static_cast<float>(i / 10));
        // Every other soldier walks its row's path until the alarm.
        e.path = i % 2 == 0 ? i / 10 : -1;
        level.enemies.push_back(e);
    }
    return level;
}

class IslandMission {
public:
    IslandMission(SettingsStore& store, AdMediation& ads, int soldiers) : world_(1) {
        world_.set_service(&store);
        world_.set_service(&ads);
        register_game_content(world_, LevelData{{island_level(soldiers)}, {}});
        store.set_int("armour_selected", 100000);
        GameManager::level_no = 1;
        game_data::Instance(world_).set_gameMode(0);
        world_.load_scene_now("1");
        world_.step(frame);
        world_.step(frame);
        if (Object* tap = world_.find("tap_to_start")) world_.system<Ui>().press(*tap);
        for (float t = 0.0f; t < warm_up; t += frame) world_.step(frame);
    }
    World& world() { return world_; }

private:
    World world_;
};

void island_frame(benchmark::State& state) {
    const ScratchDir dir("soldiers_bench");
    {
        SettingsStore store(SettingsStore::file_in(dir.path()));
        AdMediation ads(store);
        IslandMission mission(store, ads, static_cast<int>(state.range(0)));
        for (auto _ : state) mission.world().step(frame);
        state.counters["soldiers"] = static_cast<double>(mission.world().find_all_with_tag("enemy_soldier").size());
    }
}
BENCHMARK(island_frame)->Arg(0)->Arg(soldier_count)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// The same 100 soldiers holding their fire, as they do while the bullet camera runs: what the
// bullets in flight cost is the difference from the frame above.
void island_frame_holding_fire(benchmark::State& state) {
    const ScratchDir dir("soldiers_bench");
    {
        SettingsStore store(SettingsStore::file_in(dir.path()));
        AdMediation ads(store);
        IslandMission mission(store, ads, soldier_count);
        golden_effect_controller::is_golden_bullet = true;
        for (float t = 0.0f; t < 1.0f; t += frame) mission.world().step(frame);
        for (auto _ : state) mission.world().step(frame);
        golden_effect_controller::is_golden_bullet = false;
    }
}
BENCHMARK(island_frame_holding_fire)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
}  // namespace bc

BENCHMARK_MAIN();
