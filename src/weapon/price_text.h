#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace bc {

// The price a shop label shows: a whole decimal number of coins and nothing else. A label that
// holds anything else (or a negative number) names no price, so nothing is bought with it.
inline std::optional<int> price_in(std::string_view label) {
    int price = 0;
    const char* end = label.data() + label.size();
    const auto [stop, error] = std::from_chars(label.data(), end, price);
    if (label.empty() || error != std::errc{} || stop != end || price < 0) return std::nullopt;
    return price;
}

}  // namespace bc
