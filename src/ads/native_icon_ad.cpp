/*
 * Rotates promoted games in an icon placement from the moment it is enabled, provided placements
 * may show; otherwise it hides itself.
 */
#include "ads/native_icon_ad.h"

#include "ads/promoted_games.h"
#include "menus/links.h"
#include "platform/input/device.h"

namespace bc {

void native_icon_ad::on_enable() {
    if (!placements_may_show(world())) {
        object().set_active(false);
        return;
    }
    server_script = find_catalogue(world());
    take_over_catalogue_icons();
    // Hiding or removing the object stops the rotation with it.
    start_sequence(rotate());
}

void native_icon_ad::open_sponsored_link() { links::open(world(), privacy_page); }

Task native_icon_ad::rotate() {
    for (;;) {
        // The call stands first so that a game is shown in every build; only the log line depends
        // on a development build.
        if (!show_random_game() && world().system<Device>().development_build) {
            world().log().write("Icon or game name " + object().name() + " is not assigned");
        }
        co_await wait_real_seconds{rotation_seconds};
    }
}

}  // namespace bc
