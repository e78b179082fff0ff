/*
 * Finds the shared catalogue through its object's tag and decides from the device state whether
 * cross-promotion may show.
 */
#include "ads/promoted_games.h"

#include "platform/engine/world.h"
#include "platform/input/device.h"

namespace bc {

Ref<Get_Data_From_Server> find_catalogue(World& world) {
    Object* ads = world.find_with_tag("ads_obj");
    Get_Data_From_Server* catalogue = ads ? ads->get<Get_Data_From_Server>() : nullptr;
    // A tagged object without the component gives the same empty reference as no object.
    return catalogue ? catalogue->ref<Get_Data_From_Server>() : Ref<Get_Data_From_Server>();
}

bool placements_may_show(World& world) {
    const Device& device = world.system<Device>();
    return device.network_reachable() || device.development_build;
}

}  // namespace bc
