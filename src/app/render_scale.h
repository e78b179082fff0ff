#pragma once

#include <cstddef>
#include <vector>

namespace bc {

// Picks the share of the window's resolution that the 3D view is drawn at from how long frames
// take to make, as mobile games do. It looks at frames in windows of a few dozen: a window
// whose slow frames (the 80th percentile) run over the budget steps the scale down, as far as
// the pixels' cost says they would have room, one step at least; one whose slow frames would
// still have room at the next scale up steps it up one step. Both guesses count the pixels as
// the whole cost, so they err long. The two tests leave a gap between them, so the scale
// settles instead of swinging, and it never goes below the floor.
class RenderScale {
public:
    struct Rule {
        double budget = 1.0 / 60.0;  // seconds a frame may take
        float floor = 0.5f;
        float step = 0.25f;
        std::size_t window = 30;  // frames judged together
        // Frames ignored after a change, while the new buffers are made and the picture settles,
        // and at the start of a scene, whose first drawings the driver builds its programs for.
        std::size_t settle = 5;
        double slow_share = 0.95;  // of the budget: over it, the window ran long
        double room_share = 0.8;   // of the budget: under it at the next scale up, there is room
    };

    RenderScale() : RenderScale(Rule{}) {}
    explicit RenderScale(Rule rule);

    float scale() const { return scale_; }
    // The time a frame took to make, without the wait for the display.
    void add(double busy_seconds);
    // Drops the frames counted so far and ignores the next few: after a scene change, neither
    // the loading frames nor the scene's first ones say much of the frames to come.
    void restart();

private:
    void change_to(float scale);

    Rule rule_;
    float scale_ = 1.0f;
    std::size_t skip_ = 0;
    std::vector<double> frames_;
};

}  // namespace bc
