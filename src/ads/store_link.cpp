/*
 * Works out from a store link which game it promotes, and opens the link only when that is not the
 * running game.
 */
#include "ads/store_link.h"

#include "menus/links.h"
#include "platform/engine/world.h"
#include "platform/input/device.h"

namespace bc {

std::string store_link_package_id(std::string_view link) {
    int piece = 0;
    while (!link.empty()) {
        const std::size_t cut = link.find('=');
        const std::string_view current = link.substr(0, cut);
        // The count rises only for non-empty pieces: "a==b" splits into "a", "" and "b", and "b"
        // is the second, so it is returned.
        if (!current.empty() && ++piece == 2) return std::string(current);
        if (cut == std::string_view::npos) break;
        link.remove_prefix(cut + 1);
    }
    return {};
}

bool promotes_another_game(std::string_view link, std::string_view own_package_id) {
    return store_link_package_id(link) != own_package_id;
}

bool open_promoted_game(World& world, const std::string& link) {
    if (!promotes_another_game(link, world.system<Device>().package_id)) {
        world.log().write("cross-promotion: not opening the game's own store page " + link);
        return false;
    }
    return links::open(world, link);
}

}  // namespace bc
