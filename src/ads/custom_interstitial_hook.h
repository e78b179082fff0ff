#pragma once

#include "platform/engine/system.h"

namespace bc {

class AdMediation;
class World;

// The mediation package's custom-interstitial hook, subscribed once for the world: when the
// package calls it, every cross-promotion interstitial placement enabled at that moment shows
// itself. The placements come and go with their scenes without touching the package, which
// may be gone already when the world itself ends.
class CustomInterstitialHook : public System {
public:
    explicit CustomInterstitialHook(World& world) : world_(world) {}

    // Subscribes to the package, unless already subscribed to it.
    void subscribe_to(AdMediation& ads);

private:
    void show_enabled_placements();

    World& world_;
    AdMediation* subscribed_ = nullptr;
};

}  // namespace bc
