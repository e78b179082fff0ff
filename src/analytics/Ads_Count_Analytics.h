#pragma once

#include <string>

#include "platform/engine/world.h"

namespace bc {

// On the catalogue object: numbers and reports every ad shown, by kind.
class Ads_Count_Analytics : public Behaviour {
    BC_BEHAVIOUR(Ads_Count_Analytics, Behaviour)

public:
    ObjectRef server_script;

    // Reports one ad of kind `Ad_is`: "admob", "unity", "home" or "reward"; other kinds are
    // ignored.
    void Push_Ad_Data(const std::string& Ad_is);
};
BC_MESSAGES(Ads_Count_Analytics, BC_HANDLER(Ads_Count_Analytics, Push_Ad_Data))

}  // namespace bc
