/*
 * Defines what a message can carry and a name hash usable at compile time.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"

namespace bc {

// The one optional argument a message carries.
using Value = std::variant<std::monostate, bool, int, float, std::string, Vec3, ObjectRef>;

constexpr std::uint64_t hash_name(std::string_view name) {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (char c : name) {
        // Without the cast, a byte above 127 could be sign-extended and change the high bits too.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace bc
