#pragma once

#include <memory>

#include "platform/engine/hook_list.h"
#include "platform/engine/world.h"

namespace bc {

class AdMediation;

// Decides between the ad mediation package's network banner and the cross-promotion banner:
// the cross-promotion banner fills the bottom of the screen until a network banner has come
// on screen, and never shows beside one. One per process, made on first use on a persistent
// object "Banner Manager".
class BannerManager : public Behaviour {
    BC_BEHAVIOUR(BannerManager, Behaviour)

public:
    // The cross-promotion banners subscribe here while they are enabled.
    static inline HookList On_Show_Custom_Banner;
    static inline HookList On_Hide_Custom_Banner;

    static BannerManager& instance(World& world);

    void Show_Banner();
    void Hide_Banner();

private:
    // Every frame until a network banner is on screen, then the cross-promotion banner hides.
    Task hand_over_to_network_banner();
    void stop_waiting();

    static inline Ref<BannerManager> instance_;
    std::shared_ptr<SequenceControl> waiting_;
};
BC_MESSAGES(BannerManager, BC_HANDLER(BannerManager, Show_Banner), BC_HANDLER(BannerManager, Hide_Banner))

}  // namespace bc
