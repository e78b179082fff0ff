#include "core/time_controller.h"

#include <cmath>
#include <cstdio>

#include "core/GameManager.h"
#include "core/InGameGUI.h"
#include "core/game_data.h"

namespace bc {

ClockReading clock_reading(float seconds) {
    return {std::lround(std::floor(seconds / 60.0f)), std::lround(std::fmod(seconds, 60.0f))};
}

std::string clock_text(ClockReading reading) {
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", reading.minutes, reading.seconds);
    return text;
}

std::string clock_text(float seconds) { return clock_text(clock_reading(seconds)); }

void time_controller::on_enable() {
    is_game_ended = false;
    if (array_start_pos* record = array_start_pos::in_scene(world())) env_meta_script = record->ref<array_start_pos>();
    if (Object* display = world().find_with_tag("ingamegui")) {
        if (auto* gui = display->get<InGameGUI>()) gui_script = gui->ref<InGameGUI>();
    }
    if (const array_start_pos* record = env_meta_script.get()) time_left = record->total_time;
}

void time_controller::update() {
    if (is_game_ended || shoot_pres) return;
    // The clock also stops once the mission's end has been triggered, so the time left at the
    // winning shot is what the rewards see and a late time-out cannot undo a win.
    const InGameGUI* gui = gui_script.get();
    if (gui && gui->outcome_decided()) return;
    // A battle turn's clock stops at its shot (or at its turn-out), so the shot's score can
    // never come after a missed turn; the next turn of the player's starts it again.
    if (gui && gui->battle_turn_over()) {
        stop_for_the_turn();
        return;
    }
    time_left -= world().time().delta;
    if (InGameGUI* display = gui_script.get()) display->update_time_gui(time_left);
    if (time_left <= 0.0f) stop_for_the_turn();
}

// In a battle the fire button goes with the turn's time.
void time_controller::stop_for_the_turn() {
    if (game_data::Instance(world()).get_gameMode() == 1) {
        if (Object* button = shoot_btn.get(); button && button->active_self()) button->set_active(false);
    }
    is_game_ended = true;
}

void time_controller::time_finished() {
    is_game_ended = true;
    if (Object* status = world().find_with_tag("game_status")) {
        world().send_message(*status, "end_the_game"_msg, {}, false);
    }
}

}  // namespace bc
