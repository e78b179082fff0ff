#pragma once

#include <string>
#include <string_view>

#include "platform/engine/world.h"

namespace bc {

// What the four analytics components share: the catalogue object, and events named with its
// account code and numbered by counters in the settings store.

// The catalogue object: `server_script` when it is still there, else the object tagged
// "ads_obj", kept in `server_script` once found; nothing when there is none.
Object* find_server_script(World& world, ObjectRef& server_script);

// Sends account code + `suffix` with the one parameter `parameter` = `value`. Returns false,
// sending nothing, when the event cannot be named (no catalogue object, no account code) or
// there is no analytics service to take it.
bool send_account_event(World& world, const Object* server_script, std::string_view suffix,
                        const std::string& parameter, int value);

// Sends the event with the value of the counter `key` and writes the counter back one higher;
// an event that could not be sent leaves the counter as it was.
void send_counted_event(World& world, const Object* server_script, std::string_view suffix,
                        const std::string& parameter, const std::string& key);

}  // namespace bc
