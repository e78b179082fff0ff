/*
 * Takes one shot on the player's behalf: it hides the listed objects, picks the nearest head, then
 * runs a timed coroutine that aims, zooms and shoots. The zoom and the shot go to the player as
 * messages, and is_auto_shot stays up from the choice of a target until a wait after the shot.
 */
#include "weapon/guided_golden_shot.h"

#include "platform/media/camera.h"
#include "weapon/FPSController.h"
#include "weapon/Gun.h"
#include "weapon/MouseLook.h"
#include "weapon/look_steps.h"

namespace bc {

void guided_golden_shot::start() { find_player(); }

Object* guided_golden_shot::find_player() {
    // Searched again whenever the kept reference is empty, so a player created after start is
    // still found.
    if (!player) {
        if (Object* found = world().find_with_tag("Player")) player = found->ref();
    }
    return player.get();
}

void guided_golden_shot::play_golden_shot() {
    show_hidden(false);
    Object* player_obj = find_player();
    if (!player_obj) world().log().write("guided_golden_shot Error : Player not found");
    Object* target = player_obj ? nearest_head(world(), player_obj->transform()) : nullptr;
    if (!target) {
        // Nothing to aim at: the view must not stay stripped of the hidden objects.
        show_hidden(true);
        return;
    }
    is_auto_shot = true;
    start_sequence(golden_shot(target->ref()));
}

Task guided_golden_shot::golden_shot(ObjectRef target) {
    co_await wait_seconds{wait_before_aim};
    // Both player controllers stay off from here until the shot has been sent, so the aim is set
    // while they are disabled.
    set_controls_enabled(false);
    co_await next_frame{};
    // The target may have been removed during the waits, so the reference is tested again; without
    // it the sequence still goes on and shoots where the view points.
    if (Camera* view = Camera::main(world()); view && target) {
        view->transform().look_at(target->transform().position());
    }
    co_await wait_seconds{wait_after_aim};
    if (!Gun::Zooming) {
        if (Object* player_obj = player.get()) world().send_message(*player_obj, "zoom_pressed"_msg);
    }
    co_await wait_seconds{wait_after_zoom};
    show_hidden(true);
    if (Object* player_obj = player.get()) world().send_message(*player_obj, "shoot_pressed"_msg);
    set_controls_enabled(true);
    co_await wait_seconds{wait_after_shot};
    is_auto_shot = false;
}

void guided_golden_shot::show_hidden(bool visible) {
    for (const ObjectRef& entry : objs_to_disable) {
        if (Object* o = entry.get()) {
            o->set_active(visible);
        } else if (!visible) {
            // Logged on hiding only, so the later showing does not report the same missing entry
            // twice.
            world().log().write("guided_golden_shot Error : Obj not found");
        }
    }
}

void guided_golden_shot::set_controls_enabled(bool enabled) {
    Object* player_obj = player.get();
    if (!player_obj) return;
    if (auto* look = player_obj->get<MouseLook>()) look->set_enabled(enabled);
    if (auto* controller = player_obj->get<FPSController>()) controller->set_enabled(enabled);
}

}  // namespace bc
