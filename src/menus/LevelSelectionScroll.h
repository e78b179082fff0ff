#pragma once

#include "platform/engine/world.h"
#include "platform/ui/scroll_view.h"

namespace bc {

class level_selection_locking;

// Scrolls the level list, each time it is shown, so that the button of the newest open level
// comes to the marked place Com1 (or as near as the list's ends allow), over about `frames`
// frames. A drag or the mouse wheel takes over at once.
class LevelSelectionScroll : public Behaviour {
    BC_BEHAVIOUR(LevelSelectionScroll, Behaviour)

public:
    enum class selectType { HORIZONTAL = 0, VERTICAL = 1 };
    // Design units the list moves per notch of the mouse wheel.
    static constexpr float wheel_step = 190.0f;

    selectType Scroll_Type = selectType::HORIZONTAL;
    float frames = 20.0f;
    ObjectRef Com1;
    Ref<ScrollView> panel;
    // The level buttons whose open looks it scrolls to.
    Ref<level_selection_locking> level_buttons;

    void StartDrag();

    void on_enable() override;
    void on_disable() override;
    void update() override;

private:
    Task aim_at_newest_level();
    void scroll_wheel(float notches);

    Vec2 OriginalPos_PanelObj{0.0f};
    int Levels_Unlocked = 1;
    int UnLocked_Level = 1;
    bool start = false;
    float distance = 0.0f;
    Vec2 InitalPos{0.0f};
    Vec2 DestPos{0.0f};
    float time_Fac = 0.1f;
};
BC_MESSAGES(LevelSelectionScroll, BC_HANDLER(LevelSelectionScroll, StartDrag))

}  // namespace bc
