/*
 * Waves run as a small state machine that takes one step per frame: wait until few enough soldiers
 * are left, choose a wave size, create one soldier a frame, then close the wave. After the last
 * wave a global flag reports completion. The start positions are looked up once, at the first
 * enabling, and reused in turn.
 */
#include "combat/enemy_spawner.h"

#include <algorithm>
#include <limits>

#include "core/GameManager.h"
#include "platform/services/settings_store.h"

namespace bc {

namespace {

constexpr const char* saved_missiles_key = "saved_missiles";

}  // namespace

void enemy_spawner::awake() {
    SettingsStore* store = world().service<SettingsStore>();
    if (store && !store->has_key(saved_missiles_key)) store->set_int(saved_missiles_key, 0);
    InGameGUI* gui = nullptr;
    if (Object* rules = world().find_with_tag("ingamegui")) gui = rules->get<InGameGUI>();
    if (gui) {
        gui_script = gui->ref<InGameGUI>();
        // Set before the saved missiles are added: with 3 for the level and 2 saved, the rules get
        // 3 while this spawner ends up with 5.
        gui->total_level_rockets = max_rockets;
    } else {
        world().log().write("enemy spawner::: issue in finding ingamegui script");
    }
    // Saturating, so a stored count near the int range cannot overflow the total.
    if (store) {
        const long long total = static_cast<long long>(max_rockets) + store->get_int(saved_missiles_key);
        max_rockets = static_cast<int>(std::clamp<long long>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
}

void enemy_spawner::on_enable() {
    if (enabled_once) return;
    enabled_once = true;
    can_gen_enemies = false;
    waves_completed = false;
    current_wave = 0;
    if (array_start_pos* record = array_start_pos::in_scene(world())) {
        start_positions_script = record->ref<array_start_pos>();
        max_start_pos = static_cast<int>(record->array_enemy_pos.size());
    }
}

void enemy_spawner::update() {
    // Checked first, so no new wave can begin once the last has ended.
    if (current_wave >= max_waves) {
        finish();
    } else if (!can_gen_enemies) {
        wait_for_wave();
    } else if (number_to_generate <= 0) {
        end_wave();
    } else {
        spawn_one();
    }
}

void enemy_spawner::finish() {
    if (!waves_completed) GameManager::waves_completed = true;
    waves_completed = true;
}

void enemy_spawner::wait_for_wave() {
    counter += 1;
    // The counter is not reset, so the startup delay holds back only the first wave.
    if (counter < startup_frames) return;
    // Dead soldiers carry another tag and do not count, so a new wave can start while bodies still
    // lie there.
    if (static_cast<int>(world().find_all_with_tag("enemy_soldier").size()) > min_enemies) return;
    number_to_generate = world().random().range(smallest_wave, max_of_wave);
    start_rand = 0;
    can_gen_enemies = true;
}

void enemy_spawner::end_wave() {
    current_wave += 1;
    can_gen_enemies = false;
    // Reported as soon as the last wave has been sent out, even if its soldiers are still alive.
    if (current_wave >= max_waves) GameManager::waves_completed = true;
}

void enemy_spawner::spawn_one() {
    const array_start_pos* record = start_positions_script.get();
    const Object* point = record && start_rand < max_start_pos
                              ? record->array_enemy_pos[static_cast<std::size_t>(start_rand)].get()
                              : nullptr;
    if (!point) {
        // A level without spawn points cannot send its waves.
        world().log().write("enemy spawner::: no spawn point " + std::to_string(start_rand));
        // The next update then closes this wave, so the log gets one line per wave and not one per
        // frame.
        number_to_generate = 0;
        return;
    }
    Object* soldier = world().instantiate(enemy_soldier_prefab, point->transform().position(), math::identity());
    if (soldier) world().send_message(*soldier, "my_spawn_id"_msg, start_rand);
    // Counted even when no soldier could be made, so a wave cannot get stuck.
    number_to_generate -= 1;
    start_rand += 1;
    // With 3 points and 5 soldiers the order is 0, 1, 2, 0, 1.
    if (start_rand >= max_start_pos) start_rand = 0;
}

}  // namespace bc
