/*
 * Shows the mark and its label, and hides both once the real-time deadline passes. Each new mark
 * overwrites the last and restarts the time, so quick hits never stack. Either reference may be
 * empty, and the other part still works.
 */
#include "core/hit_marker.h"

#include <string>
#include <utility>

#include "core/InGameGUI.h"
#include "core/game_data.h"

namespace bc {

void hit_marker::show_hit_marker(int score) {
    const bool opponents_turn = game_data::Instance(world()).get_gameMode() == 1 && InGameGUI::remain_round % 2 == 0;
    if (opponents_turn) return;
    show(hit_colour, "+" + std::to_string(score));
}

void hit_marker::show_miss_marker() { show(miss_colour, ""); }

void hit_marker::show(const Colour& colour, std::string words) {
    if (Image* image = cross.get()) {
        image->colour = colour;
        image->object().set_active(true);
    }
    if (Text* text = score_text.get()) {
        text->text = std::move(words);
        // Tests the stored text because words has been moved from; an empty label, as for a miss,
        // is hidden.
        text->object().set_active(!text->text.empty());
    }
    showing_ = true;
    hide_at_ = world().time().real_now + show_seconds;
}

void hit_marker::hide() {
    showing_ = false;
    if (Image* image = cross.get()) image->object().set_active(false);
    if (Text* text = score_text.get()) text->object().set_active(false);
}

void hit_marker::update() {
    if (showing_ && world().time().real_now >= hide_at_) hide();
}

}  // namespace bc
