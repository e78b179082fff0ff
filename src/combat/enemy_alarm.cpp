/*
 * Play time is added up until it reaches the limit or a bullet is missing from the magazine count,
 * and then the alarm is raised once. From then on a repeating sequence looks for soldiers still on
 * the move and orders them to fire. Without the mission rules only the timer can raise the alarm.
 */
#include "combat/enemy_alarm.h"

#include "combat/enemy_controller.h"

namespace bc {

void enemy_alarm::start() {
    if (Object* rules = world().find_with_tag("ingamegui")) {
        if (auto* gui = rules->get<InGameGUI>()) gui_script = gui->ref<InGameGUI>();
    }
}

void enemy_alarm::update() {
    const InGameGUI* gui = gui_script.get();
    if (alarmed || (gui && gui->Mode != 0)) return;
    played += world().time().delta;
    if (played >= alarm_after || shot_fired()) raise();
}

bool enemy_alarm::shot_fired() const {
    const InGameGUI* gui = gui_script.get();
    return gui && gui->bullet_remaining < gui->total_bullets;
}

void enemy_alarm::raise() {
    alarmed = true;
    // The rifle passes the alarm on when there is one; otherwise the soldiers are told directly.
    if (Object* rifle = world().find_with_tag("gun")) {
        world().send_message(*rifle, "alarm_enemies"_msg, {}, false);
    } else {
        for (Object* soldier : world().find_all_with_tag("enemy_soldier")) {
            world().send_message(*soldier, "start_shooting"_msg, {}, false);
        }
    }
    start_sequence(keep_alarming());
}

Task enemy_alarm::keep_alarming() {
    while (true) {
        co_await wait_seconds{recheck_seconds};
        for (Object* soldier : world().find_all_with_tag("enemy_soldier")) {
            const auto* controller = soldier->get<enemy_controller>();
            // A soldier told to fire stops running, so it is not told again; paratroopers start
            // firing by themselves after landing.
            if (controller && controller->is_running && !controller->is_paratrooper) {
                world().send_message(*soldier, "start_shooting"_msg);
            }
        }
    }
}

}  // namespace bc
