#pragma once

#include <string>

#include "ads/promoted_icon_placement.h"

namespace bc {

// An icon placement in the menu: shows one promoted game's icon and name after another while
// it is enabled; a tap opens the game's store page.
class native_icon_ad : public promoted_icon_placement {
    BC_BEHAVIOUR(native_icon_ad, promoted_icon_placement)

public:
    // The ad network's privacy page (configuration).
    std::string privacy_page;

    void open_sponsored_link();

    void on_enable() override;

private:
    Task rotate();
};
BC_MESSAGES(native_icon_ad, BC_HANDLER(native_icon_ad, open_sponsored_link))

}  // namespace bc
