/*
 * Reads the account code from its own component on the catalogue object, treating an empty code as
 * none.
 */
#include "analytics/publisher_account.h"

namespace bc {

std::optional<std::string> publisher_account_code(const Object& server_script) {
    const publisher_account* account = server_script.get<publisher_account>();
    if (!account || account->account_name_is.empty()) return std::nullopt;
    return account->account_name_is;
}

}  // namespace bc
