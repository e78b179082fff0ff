#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace bc {

// The star strings hold one digit per level, character j for the j-th level of a mission.

// "stars_value1" for mission 0, "stars_value2" for mission 1, "stars_value3" for every other.
inline const char* star_string_key(int mission) {
    return mission == 0 ? "stars_value1" : mission == 1 ? "stars_value2" : "stars_value3";
}

// The stars at position j: 0 where the string is short or the character is no digit, and
// never more than 3, so a damaged string cannot show or count stars no level gives.
inline int stars_at(std::string_view stars, std::size_t j) {
    if (j >= stars.size() || stars[j] < '0' || stars[j] > '9') return 0;
    return std::min(stars[j] - '0', 3);
}

}  // namespace bc
