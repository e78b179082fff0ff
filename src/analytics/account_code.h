#pragma once

#include <optional>
#include <string>

#include "platform/engine/object.h"

namespace bc {

// The publisher account code of this build, as the catalogue object `server_script` carries it
// (`account_name_is` of its downloader): it begins every analytics event name, so that one
// analytics project holds the events of several games. Nothing when the object has no
// downloader or the account gave no code; then no event can be named.
std::optional<std::string> publisher_account_code(const Object& server_script);

}  // namespace bc
