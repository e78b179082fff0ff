#pragma once

#include <string>

#include "platform/engine/world.h"

namespace bc {

// Opens the store page of one of the publisher's games by its package id (an app id on iOS).
class open_adv_games : public Behaviour {
    BC_BEHAVIOUR(open_adv_games, Behaviour)

public:
    // The store's app-details address and the iOS store's app-page address; the id is appended.
    std::string android_details_address;
    std::string ios_app_address;

    void open_link(std::string pkg_id);
};
BC_MESSAGES(open_adv_games, BC_HANDLER(open_adv_games, open_link))

}  // namespace bc
