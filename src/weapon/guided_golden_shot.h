#pragma once

#include <vector>

#include "platform/engine/world.h"

namespace bc {

// The automatic golden shot of the air-strike item: turns the view to the ring-target
// centre nearest the line of sight, raises the scope and fires for the player.
class guided_golden_shot : public Behaviour {
    BC_BEHAVIOUR(guided_golden_shot, Behaviour)

public:
    // Up while the automatic shot is being taken; the rifle clears it when it scores the shot.
    static inline bool is_auto_shot = false;

    static constexpr float wait_before_aim = 0.1f;
    static constexpr float wait_after_aim = 0.15f;
    static constexpr float wait_after_zoom = 0.15f;
    static constexpr float wait_after_shot = 0.2f;

    // Hidden while the shot is aimed, shown again when it is fired.
    std::vector<ObjectRef> objs_to_disable;
    // The object tagged "Player".
    ObjectRef player;

    void play_golden_shot();

    void start() override;

private:
    Task golden_shot(ObjectRef target);
    Object* find_player();
    void show_hidden(bool visible);
    void set_controls_enabled(bool enabled);
};
BC_MESSAGES(guided_golden_shot, BC_HANDLER(guided_golden_shot, play_golden_shot))

}  // namespace bc
