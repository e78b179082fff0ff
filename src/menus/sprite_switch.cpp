#include "menus/sprite_switch.h"

#include "platform/engine/world.h"
#include "platform/services/settings_store.h"

namespace bc {

// The first showing sets the icon from the switch's own key, so a muted music switch beside
// a sound switch that is on shows each state right.
void sprite_switch::on_enable() {
    if (enabled_once_) return;
    enabled_once_ = true;
    if (shows_music) {
        sprite_swap();
    } else {
        sprite_swap2();
    }
}

void sprite_switch::sprite_swap() { show_for("Music"); }

void sprite_switch::sprite_swap2() { show_for("Audio"); }

void sprite_switch::show_for(const char* key) {
    Image* image = image_com.get();
    if (!image) return;
    const SettingsStore* settings = world().service<SettingsStore>();
    const bool muted = settings && settings->get_string(key) == "yes";
    image->picture = muted ? image_2 : image_1;
}

}  // namespace bc
