/*
 * Adds bought coins to the stored total and then tells one object of the current scene.
 * set_coins_value takes the same path as credit_coins, with an empty mark. The store is written
 * before the message goes out, so a receiver that reads "total_coins" finds the new sum.
 */
#include "menus/purchase_succeeded.h"

#include "platform/media/camera.h"
#include "platform/services/settings_store.h"

namespace bc {

void purchase_succeeded::awake() {
    SettingsStore& store = world().require_service<SettingsStore>("purchase_succeeded needs the settings store");
    if (!store.has_key("ads_bought")) store.set_int("ads_bought", 0);
}

void purchase_succeeded::set_coins_value(int value) { credit_coins(value, {}); }

void purchase_succeeded::credit_coins(int value, const LedgerMark& mark) {
    SettingsStore& store = world().require_service<SettingsStore>("purchase_succeeded needs the settings store");
    store.update([&](SettingsStore::Editor& e) {
        e.add_int("total_coins", value);
        if (mark) mark(e);
    });
    notify_coins_increased();
}

void purchase_succeeded::notify_coins_increased() {
    scene_no = world().scene_index();
    // Scene 0 is told through its main camera and scene 1 through the object tagged "ingamegui";
    // in other scenes the coins are stored without a message.
    if (scene_no == 0) {
        if (Camera* camera = Camera::main(world())) {
            world().send_message(camera->object(), "coins_increased"_msg, {}, false);
        } else {
            world().log().write("Camera not found");
        }
    } else if (scene_no == 1) {
        if (Object* gui = world().find_with_tag("ingamegui")) world().send_message(*gui, "coins_increased"_msg, {}, false);
    }
}

}  // namespace bc
