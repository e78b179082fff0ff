/*
 * Opens a random promoted game from the catalogue, or the publisher's page when none fits. The
 * first enabling checks permission and finds the catalogue; each press then draws a fresh link.
 */
#include "ads/Top_new_games.h"

#include "ads/promoted_games.h"
#include "ads/store_link.h"
#include "menus/links.h"
#include "platform/input/device.h"

namespace bc {

void Top_new_games::on_enable() {
    if (enabled_once_) return;
    enabled_once_ = true;
    if (!placements_may_show(world())) {
        object().set_active(false);
        return;
    }
    server_script = find_catalogue(world());
}

void Top_new_games::open_top_new_game() {
    const std::string link = server_script ? server_script->get_me_random_inst_link() : std::string();
    // A missing catalogue, an empty link and a link to this very game all end at the publisher's
    // page.
    if (link.empty() || !promotes_another_game(link, world().system<Device>().package_id)) {
        links::open(world(), links::more_games_link1);
        return;
    }
    open_promoted_game(world(), link);
}

}  // namespace bc
