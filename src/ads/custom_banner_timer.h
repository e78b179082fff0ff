#pragma once

#include <memory>

#include "ads/promoted_icon_placement.h"

namespace bc {

// The cross-promotion banner at the bottom of the screen: shows one promoted game after
// another while no network banner is on screen. It sits on an object that stays shown;
// `banner_obj`, below it, is what comes and goes.
class custom_banner_timer : public promoted_icon_placement {
    BC_BEHAVIOUR(custom_banner_timer, promoted_icon_placement)

public:
    ObjectRef banner_obj;

    void on_btn_banner();
    void close_btn_banner();

    void awake() override;
    void on_enable() override;
    void on_disable() override;

private:
    Task rotate();
    void stop_and_hide();
    bool can_show_ads() const;
    bool network_banner_on_screen() const;
    void log_missing_banner() const;

    std::shared_ptr<SequenceControl> rotation_;
    bool enabled_once_ = false;
    int show_hook_ = 0;
    int hide_hook_ = 0;
};
BC_MESSAGES(custom_banner_timer, BC_HANDLER(custom_banner_timer, on_btn_banner),
            BC_HANDLER(custom_banner_timer, close_btn_banner))

}  // namespace bc
