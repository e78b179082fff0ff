/*
 * Counts recorded messages equal to the whole text, argument included.
 */
#include "message_log.h"

#include <algorithm>

namespace bc::test {

int MessageLog::count(std::string_view call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

}  // namespace bc::test
