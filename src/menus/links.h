#pragma once

#include <string>
#include <vector>

#include "platform/engine/world.h"

namespace bc {

enum class game_for { android = 0, amazon = 1 };

// The store, more-games and privacy addresses of the store the build targets, filled into the
// process-wide statics every link button opens.
class links : public Behaviour {
    BC_BEHAVIOUR(links, Behaviour)

public:
    game_for plate_form = game_for::android;
    std::string android_app_link;
    std::string android_more_games;
    std::string amazon_app_link;
    std::string amazon_more_games;
    std::string ios_rate_app;
    std::string ios_more_app;
    // The iOS store's app-page address, to which an app id is appended.
    std::string ios_app_address;
    // The publisher's store page, kept by more_games_link1 where no other applies.
    std::string publisher_page;
    std::string privacy_page;
    // Store schemes (besides http and https) the link opener may open.
    std::vector<std::string> store_schemes;

    static inline std::string rate_us_link;
    static inline std::string more_games_link;
    static inline std::string more_games_link1;
    static inline std::string privacy_link;

    // Opens the address through the platform's link opener; false when it was refused or
    // there is no opener.
    static bool open(World& world, const std::string& url);

    void awake() override;
    void on_enable() override;

private:
    void fill_addresses();

    bool enabled_once_ = false;
};
BC_MESSAGES(links)

}  // namespace bc
