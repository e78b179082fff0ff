#pragma once

#include "ads/Get_Data_From_Server.h"

namespace bc {

class World;

// The catalogue on the object tagged "ads_obj"; empty when there is none.
Ref<Get_Data_From_Server> find_catalogue(World& world);

// The cross-promotion placements show only where a promoted game can be opened: with a
// network, or in a development build, where they are tried out without one.
bool placements_may_show(World& world);

}  // namespace bc
