#include "weapon/WindManager.h"

#include <algorithm>
#include <cmath>

#include "core/array_start_pos.h"

namespace bc {

namespace {

constexpr float wind_range = 50.0f;

// How far `value` lies from the middle of [low, high], 0 at the middle and 1 at either end.
// An empty range gives 0 rather than a division by zero.
float normalised(float value, float low, float high) {
    if (high == low) return 0.0f;
    return std::abs(2.0f * (value - low) / (high - low) - 1.0f);
}

}  // namespace

void WindManager::start() {
    if (Object* gui = world().find_with_tag("ingamegui")) {
        if (auto* script = gui->get<InGameGUI>()) inGameGuiScript = script->ref<InGameGUI>();
    }
    if (const array_start_pos* record = array_start_pos::in_scene(world())) isWind = record->is_wind;
    if (!isWind) return;
    min_wind_x = -wind_range;
    max_wind_x = wind_range;
    min_wind_y = -wind_range;
    max_wind_y = wind_range;
    start_sequence(updatewindcall());
}

Task WindManager::updatewindcall() {
    co_await next_frame{};
    if (Object* gun = world().find_with_tag("gun")) {
        world().send_message(*gun, "UpdateWind"_msg, {}, true);
    } else {
        world().log().write("WindManager: no object tagged gun to draw the wind");
    }
}

void WindManager::WindUpdate(float x_val, float y_val) {
    windIntensity = std::max(normalised(x_val, min_wind_x, max_wind_x), normalised(y_val, min_wind_y, max_wind_y));
}

}  // namespace bc
