/*
 * Sends one marker per object tagged "enemy_soldier" from the main camera's position when the
 * mission starts. Each marker is told which soldier it belongs to by message right after it is
 * made.
 */
#include "combat/tut_manager.h"

#include "core/GameManager.h"
#include "platform/media/camera.h"

namespace bc {

void tut_manager::custom_start() {
    find_main_camera();
    const Object* camera = main_camera_obj.get();
    // The limit is inclusive: level 3 still shows markers, level 4 does not.
    if (!should_show_help || !camera || GameManager::level_no > last_level_with_help) return;
    const Vec3 from = camera->transform().position();
    for (Object* soldier : world().find_all_with_tag("enemy_soldier")) send_marker(from, *soldier);
}

void tut_manager::find_main_camera() {
    // The engine's main camera wins, and the tag is only a fallback.
    if (Camera* camera = Camera::main(world())) {
        main_camera_obj = camera->object().ref();
    } else if (Object* tagged = world().find_with_tag("MainCamera")) {
        main_camera_obj = tagged->ref();
    }
}

void tut_manager::send_marker(const Vec3& from, Object& soldier) {
    if (Object* marker = world().instantiate(enemy_hint_obj, from, math::identity())) {
        world().send_message(*marker, "get_enemy_obj"_msg, soldier.ref());
    }
}

void tut_manager::stop_help() {
    should_show_help = false;
    object().set_active(false);
}

}  // namespace bc
