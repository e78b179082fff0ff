#pragma once

#include <cstdint>

#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bc {

class AdMediation;

// The mediation package's screens on its own overlay object, kept across scene loads: the
// full-screen interstitial with its close button after a countdown, the rewarded video with its
// progress bar and skip button, and the banner along the bottom. It shows what the package has
// on screen, runs the countdowns in real time (also while the game is paused) and, when a scene
// puts widgets over it, has the package build it anew on top.
class AdScreen : public Behaviour {
    BC_BEHAVIOUR(AdScreen, Behaviour)

public:
    // Builds the overlay, last in the world so it draws over everything there.
    static AdScreen& create(World& world, AdMediation& mediation);

    // The overlay goes at the end of this frame and no longer speaks to the package.
    void retire();

    void close_pressed();
    void skip_pressed();

    ObjectRef interstitial;
    ObjectRef video;
    ObjectRef banner;
    Ref<Button> close_button;
    Ref<Button> skip_button;
    Ref<Text> countdown_text;
    Ref<Text> interstitial_network;
    Ref<Text> video_network;
    Ref<Text> banner_text;
    Ref<Image> progress;

    // Shows what the package has on screen now.
    void refresh();
    void update() override;
    void late_update() override;

private:
    void show_countdown();
    void show_progress();
    // Whether a root object made after the overlay holds widgets, which would draw over it.
    bool covered() const;

    AdMediation* mediation_ = nullptr;
    std::uint64_t newest_serial_ = 0;
};
BC_MESSAGES(AdScreen, BC_HANDLER(AdScreen, close_pressed), BC_HANDLER(AdScreen, skip_pressed))

}  // namespace bc
