#pragma once

#include <ostream>
#include <string>

#include "platform/services/settings_store.h"

namespace bc {

// `brindlecrest prefs list | get KEY | set KEY VALUE [--type int|float|string]`. A set keeps
// the key's type; `type` (empty when not given) only chooses the type of a new key.
// Returns 0 on success, 1 when a key is missing or a value could not be saved, 2 on bad input.
int prefs_command(SettingsStore& store, const std::string& action, const std::string& key, const std::string& value,
                  const std::string& type, std::ostream& out, std::ostream& err);

}  // namespace bc
