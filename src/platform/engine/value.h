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
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// A message name with its hash, computed once where the name is written.
struct Msg {
    std::uint64_t hash;
    std::string_view name;

    constexpr Msg(const char* n) : hash(hash_name(n)), name(n) {}
    constexpr Msg(std::string_view n) : hash(hash_name(n)), name(n) {}
    Msg(const std::string& n) : hash(hash_name(n)), name(n) {}
};

}  // namespace bc
