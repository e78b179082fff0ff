/*
 * Answers the buttons of a rating panel: each handler sends "Click" to the main camera, then opens
 * the rating link, hides the panel or asks the device to quit. open_rating_link hides the panel
 * whether or not the link opens, but stores "rate_us_pressed" only when links::open reports
 * success.
 */
#include "menus/rate_us_panel.h"

#include "menus/links.h"
#include "platform/input/device.h"
#include "platform/media/camera.h"
#include "platform/services/settings_store.h"

namespace bc {

void rate_us_panel::click() {
    if (Camera* camera = Camera::main(world())) world().send_message(camera->object(), "Click"_msg, {}, false);
}

// A player who has opened the rating page is not asked again at exit.
void rate_us_panel::open_rating_link() {
    if (links::open(world(), links::rate_us_link)) {
        world().require_service<SettingsStore>("rate_us_panel needs the settings store").set_int("rate_us_pressed", 1);
    }
    object().set_active(false);
}

void rate_us_panel::rate_us_pressed() {
    click();
    open_rating_link();
}

void rate_us_panel::rate_us_ingame_pressed() {
    click();
    // Written before the link is tried, so it is kept even when the page does not open.
    world().require_service<SettingsStore>("rate_us_panel needs the settings store").set_int("rate_us_propmt", 1);
    open_rating_link();
}

void rate_us_panel::close_ingame_pressed() {
    click();
    object().set_active(false);
}

void rate_us_panel::close_main_menu_pressed() {
    click();
    world().system<Device>().quit_requested = true;
}

}  // namespace bc
