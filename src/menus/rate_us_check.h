#pragma once

#include <memory>

#include "platform/engine/world.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bc {

// A button that is the rate button until the player declines to rate, and the more-games
// button after that.
class rate_us_check : public Behaviour {
    BC_BEHAVIOUR(rate_us_check, Behaviour)

public:
    Ref<Text> text;
    Ref<Image> icon;
    std::shared_ptr<Picture> more_Games;

    void Do_Rate_Us_Things();
    void call_listner();

    void on_enable() override;
};
BC_MESSAGES(rate_us_check, BC_HANDLER(rate_us_check, Do_Rate_Us_Things), BC_HANDLER(rate_us_check, call_listner))

}  // namespace bc
