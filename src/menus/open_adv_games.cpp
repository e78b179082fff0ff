#include "menus/open_adv_games.h"

#include "menus/links.h"
#include "platform/input/device.h"

namespace bc {

// The desktop opens the Android store's web page, as a desktop Windows build does.
void open_adv_games::open_link(std::string pkg_id) {
    const std::string& platform = world().system<Device>().platform;
    if (platform == "iOS") {
        links::open(world(), ios_app_address + pkg_id);
    } else if (platform == "Android" || platform == "Windows" || platform == "Linux") {
        links::open(world(), android_details_address + pkg_id);
    }
}

}  // namespace bc
