#pragma once

#include "platform/engine/world.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bc {

// The heads-up mark of where a shot landed: a short-lived cross over the screen's centre,
// white with the ring score ("+9") when a shot scores, dim and without a score when a blocker
// stopped it. It counts real time, so it goes as quickly in slow motion and never waits on a
// pause.
class hit_marker : public Behaviour {
    BC_BEHAVIOUR(hit_marker, Behaviour)

public:
    static constexpr float show_seconds = 0.35f;
    static constexpr Colour hit_colour{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Colour miss_colour{0.62f, 0.66f, 0.72f, 0.75f};

    Ref<Image> cross;
    Ref<Text> score_text;

    // A scoring hit on a board or a soldier's ring target. In a battle the opponent's shots
    // score the same boards; only the player's own are marked.
    void show_hit_marker(int score);
    // A shot a blocker stopped.
    void show_miss_marker();

    void update() override;

private:
    void show(const Colour& colour, std::string words);
    void hide();

    bool showing_ = false;
    double hide_at_ = 0.0;
};
BC_MESSAGES(hit_marker, BC_HANDLER(hit_marker, show_hit_marker), BC_HANDLER(hit_marker, show_miss_marker))

}  // namespace bc
