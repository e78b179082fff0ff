#include "combat/ingame_tutorial.h"

#include "platform/services/settings_store.h"

namespace bc {

namespace {

constexpr const char* tutorial_key = "tutorial";

}  // namespace

void ingame_tutorial::on_enable() {
    if (enabled_once) return;
    enabled_once = true;
    const SettingsStore* settings = world().service<SettingsStore>();
    if (settings && settings->get_int(tutorial_key) == 0) set_shown(bullets_point, true);
}

void ingame_tutorial::step(const ObjectRef& hide, const ObjectRef& show) {
    set_shown(hide, false);
    set_shown(show, true);
}

void ingame_tutorial::total_bullets_tut() { step(bullets_point, total_bullets); }
void ingame_tutorial::time_tut() { step(total_bullets, remaning_time); }
void ingame_tutorial::score_tut() { step(remaning_time, score); }
void ingame_tutorial::wind_tut() { step(score, wind_parameters); }
void ingame_tutorial::auto_tut() { step(wind_parameters, auto_golden_shot); }
void ingame_tutorial::stablizer_tut() { step(auto_golden_shot, stablizer); }
void ingame_tutorial::zoom() { step(stablizer, zoom_pan); }

// Reached from the stabiliser's panel or, after the zoom step, from the zoom panel, which
// then must go too, or it would stay on screen for the rest of the mission.
void ingame_tutorial::aim_tut() {
    set_shown(zoom_pan, false);
    step(stablizer, aim);
}

void ingame_tutorial::aim_tut_com() { step(aim, shoot); }
void ingame_tutorial::shoot_tut() { step(zoom_pan, shoot); }

void ingame_tutorial::shoot_tut_com() {
    set_shown(shoot, false);
    if (SettingsStore* settings = world().service<SettingsStore>()) settings->set_int(tutorial_key, 1);
}

}  // namespace bc
