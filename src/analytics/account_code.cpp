/*
 * Reads the account code from the catalogue's downloader, giving the same empty result for a
 * missing component and an empty code.
 */
#include "analytics/account_code.h"

#include "ads/Get_Data_From_Server.h"

namespace bc {

std::optional<std::string> publisher_account_code(const Object& server_script) {
    const Get_Data_From_Server* catalogue = server_script.get<Get_Data_From_Server>();
    if (!catalogue || catalogue->account_name_is.empty()) return std::nullopt;
    return catalogue->account_name_is;
}

}  // namespace bc
