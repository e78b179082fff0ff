/*
 * Labels a button by the stored answer "yes_no_rate_us" and opens the matching link when it is
 * pressed. Only 0 counts as declined: a missing key reads as -1 and, like other values, gives the
 * rate button. The answer is read again at each press.
 */
#include "menus/rate_us_check.h"

#include "menus/links.h"
#include "platform/media/camera.h"
#include "platform/services/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/localize.h"

namespace bc {

namespace {

int rate_answer(World& world) {
    return world.require_service<SettingsStore>("rate_us_check needs the settings store").get_int("yes_no_rate_us", -1);
}

}  // namespace

void rate_us_check::on_enable() { Do_Rate_Us_Things(); }

void rate_us_check::Do_Rate_Us_Things() {
    const bool declined = rate_answer(world()) == 0;
    const char* label = declined ? "MORE GAMES" : "RATE US";
    if (Text* t = text.get()) {
        t->text = label;
        Localize* term = t->object().get<Localize>();
        if (!term) term = &t->object().add<Localize>();
        term->set_term(label);
    }
    if (Button* button = object().get<Button>()) {
        // This runs at every enable, so the old bindings go first and one press calls call_listner
        // once.
        button->unbind_all();
        button->bind(object(), "call_listner");
    }
    if (Image* i = icon.get(); i && declined) i->picture = more_Games;
}

void rate_us_check::call_listner() {
    links::open(world(), rate_answer(world()) != 0 ? links::rate_us_link : links::more_games_link);
    if (Camera* camera = Camera::main(world())) world().send_message(camera->object(), "Click"_msg, {}, false);
}

}  // namespace bc
