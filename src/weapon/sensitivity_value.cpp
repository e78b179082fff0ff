/*
 * Keeps the look sensitivity in step between the settings store, the slider and MouseLook.
 * Enabling seeds a missing key and a slider change writes a new value; both then go through
 * apply_stored, which reads the store and passes the result on. Without a settings store, both
 * only log.
 */
#include "weapon/sensitivity_value.h"

#include <algorithm>

#include "platform/services/settings_store.h"
#include "weapon/MouseLook.h"

namespace bc {

namespace {

constexpr const char* sensitivity_key = "sen_value";
constexpr float default_sensitivity = 1.0f;
constexpr float lowest_sensitivity = 0.1f;
constexpr float highest_sensitivity = 2.0f;

}  // namespace

SettingsStore* sensitivity_value::store() {
    SettingsStore* settings = world().service<SettingsStore>();
    if (!settings) world().log().write("sensitivity_value: no settings store");
    return settings;
}

void sensitivity_value::on_enable() {
    SettingsStore* settings = store();
    if (!settings) return;
    if (!settings->has_key(sensitivity_key)) settings->set_float(sensitivity_key, default_sensitivity);
    apply_stored(*settings);
}

void sensitivity_value::on_slider_change() {
    const Slider* slider = sen_slider.get();
    SettingsStore* settings = store();
    if (!slider || !settings) return;
    // A slider at 0.75 stores 1.5; at 0 it stores 0.1, and apply_stored then moves the slider to
    // 0.05.
    settings->set_float(sensitivity_key,
                        std::clamp(2.0f * slider->value(), lowest_sensitivity, highest_sensitivity));
    apply_stored(*settings);
}

void sensitivity_value::apply_stored(SettingsStore& settings) {
    const float shown = settings.get_float(sensitivity_key, default_sensitivity) * 0.5f;
    // Showing the value is not a change by the player, so it is not stored back.
    if (Slider* slider = sen_slider.get()) slider->set_value_without_notify(shown);
    // Taken from `shown` rather than from the slider, so the look control is set even when no
    // slider is linked.
    MouseLook::sensitivity = 2.0f * shown;
}

}  // namespace bc
