#pragma once

#include <memory>

#include "platform/engine/behaviour.h"
#include "platform/ui/image.h"
#include "platform/ui/picture.h"

namespace bc {

// The two-state icon of a music or sound switch: image_1 while that kind is on, image_2 while
// it is muted.
class sprite_switch : public Behaviour {
    BC_BEHAVIOUR(sprite_switch, Behaviour)

public:
    std::shared_ptr<Picture> image_1;
    std::shared_ptr<Picture> image_2;
    Ref<Image> image_com;
    // The switch's own key, which its first picture follows: "Music" when set, else "Audio".
    bool shows_music = false;

    // Follows "Music".
    void sprite_swap();
    // Follows "Audio".
    void sprite_swap2();

    void on_enable() override;

private:
    void show_for(const char* key);
    bool enabled_once_ = false;
};
BC_MESSAGES(sprite_switch, BC_HANDLER(sprite_switch, sprite_swap), BC_HANDLER(sprite_switch, sprite_swap2))

}  // namespace bc
