#pragma once

#include <string>
#include <string_view>

namespace bc {

class World;

// The package id of a store link: the second piece of the link split at "=", empty pieces
// dropped, so "...details?id=com.example.game" gives "com.example.game". Empty when the link
// has no such piece.
std::string store_link_package_id(std::string_view link);

// Whether a placement may take the promoted game over: never one whose package id is the
// game's own, so the game never promotes itself.
bool promotes_another_game(std::string_view link, std::string_view own_package_id);

// Opens a promoted game's store link through the platform's link opener, unless it is the
// game's own (Device::package_id); false when it was not opened.
bool open_promoted_game(World& world, const std::string& link);

}  // namespace bc
