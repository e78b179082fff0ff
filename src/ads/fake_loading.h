#pragma once

#include "core/preloadingscene.h"
#include "platform/engine/world.h"
#include "platform/ui/image.h"

namespace bc {

// The start-up loading bar: fills over `timeToLoad` seconds, then lets the start-up scene
// switch to the menu it loaded in the background.
class fake_loading : public Behaviour {
    BC_BEHAVIOUR(fake_loading, Behaviour)

public:
    float timeToLoad = 5.0f;
    Ref<Image> buttonToLoad;
    bool canRun = true;
    float originalTime = 0.0f;
    Ref<preloadingscene> preloadingscene_script;

    void on_enable() override;
    void update() override;

private:
    void set_fill(float amount);
    void finish();

    bool duration_taken = false;
};
BC_MESSAGES(fake_loading)

}  // namespace bc
