#pragma once

#include <optional>
#include <string>

#include "platform/engine/world.h"

namespace bc {

// The publisher account this build belongs to, as the catalogue object carries it: its code
// begins every analytics event name, so that one analytics project holds several games.
class publisher_account : public Behaviour {
    BC_BEHAVIOUR(publisher_account, Behaviour)

public:
    std::string account_name_is;
};
BC_MESSAGES(publisher_account)

// The account code the catalogue object `server_script` carries; nothing when it carries none
// (or an empty one), and then no event can be named.
std::optional<std::string> publisher_account_code(const Object& server_script);

}  // namespace bc
