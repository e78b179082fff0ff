#pragma once

#include <vector>

#include "platform/engine/world.h"
#include "platform/ui/button.h"

namespace bc {

// A plain level choice for the menu scene: buttons for the first levels, those above
// "levels_unlocked" locked; a press starts that level in the mission scene.
class level_picker : public Behaviour {
    BC_BEHAVIOUR(level_picker, Behaviour)

public:
    // level_buttons[i] starts level i + 1.
    std::vector<Ref<Button>> level_buttons;

    void level_pressed(int level);

    void start() override;

private:
    int levels_unlocked() const;
};
BC_MESSAGES(level_picker, BC_HANDLER(level_picker, level_pressed))

}  // namespace bc
