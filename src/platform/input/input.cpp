/*
 * Gathers input as it is reported and turns it into one steady picture per frame. The touch and
 * key calls only queue events; begin_frame() clears the last frame's marks, applies the queue in
 * order and rebuilds the touches, scroll and typed text. What is reported after begin_frame()
 * therefore shows no earlier than the next frame.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <utility>

namespace bc {

void Input::touch_down(int id, Vec2 position) { pending_.push_back({EventKind::Down, id, position, {}}); }
void Input::touch_move(int id, Vec2 position) { pending_.push_back({EventKind::Move, id, position, {}}); }
void Input::touch_up(int id) { pending_.push_back({EventKind::Up, id, {}, {}}); }
void Input::key_down(std::string key) { pending_.push_back({EventKind::KeyDown, 0, {}, std::move(key)}); }
void Input::key_up(std::string key) { pending_.push_back({EventKind::KeyUp, 0, {}, std::move(key)}); }

bool Input::key_held(std::string_view key) const { return held_.contains(std::string(key)); }
bool Input::key_pressed(std::string_view key) const { return pressed_.contains(std::string(key)); }
bool Input::key_released(std::string_view key) const { return released_.contains(std::string(key)); }

// Skips lifted fingers, so an id can touch down again in the frame its last touch ends; that frame
// then lists both. The pointer holds only until fingers_ changes.
Input::Finger* Input::finger(int id) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id && !f.lifted; });
    return it == fingers_.end() ? nullptr : &*it;
}

void Input::apply(const Event& e) {
    switch (e.kind) {
        case EventKind::Down:
            if (!finger(e.id)) fingers_.push_back({e.id, e.position, e.position});
            break;
        case EventKind::Move:
            if (Finger* f = finger(e.id)) {
                f->position = e.position;
                f->moved = true;
            }
            break;
        case EventKind::Up:
            if (Finger* f = finger(e.id)) f->lifted = true;
            break;
        case EventKind::KeyDown:
            // A key that goes down and up within one frame counts as both pressed and released,
            // though it is no longer held.
            if (held_.insert(e.key).second) pressed_.insert(e.key);
            break;
        case EventKind::KeyUp:
            if (held_.erase(e.key) > 0) released_.insert(e.key);
            break;
    }
}

void Input::begin_frame(World&) {
    // Fingers that ended last frame are gone now.
    std::erase_if(fingers_, [](const Finger& f) { return f.lifted && !f.began; });
    // Must come before the events are applied: clearing `began` here is what lets a lift put off
    // last frame go through now.
    for (Finger& f : fingers_) {
        f.began = false;
        f.moved = false;
        f.last_position = f.position;
    }
    pressed_.clear();
    released_.clear();

    // A finger that touches and lifts between two frames still shows as Began for one frame
    // and Ended in the next, so a quick tap is never lost.
    std::vector<Event> events;
    // Leaves pending_ empty, so a lift put off below waits there ahead of anything reported later,
    // and pushing it does not disturb `e`.
    events.swap(pending_);
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Event& e = events[i];
        if (e.kind == EventKind::Up) {
            if (Finger* f = finger(e.id); f && f->began) {
                pending_.push_back(e);
                continue;
            }
        }
        apply(e);
    }

    touches_.clear();
    for (Finger& f : fingers_) {
        Touch t;
        t.id = f.id;
        t.position = f.position;
        // Moves within a frame add up: from x = 100 to 110 and then 130 gives a delta of 30.
        // Movement in the frame a finger begins shows in its position only.
        t.delta = f.began ? Vec2(0.0f) : f.position - f.last_position;
        // Began outranks Ended, and Ended outranks Moved, so a finger that moves and lifts in one
        // frame shows as Ended with its last delta.
        if (f.began) {
            t.phase = TouchPhase::Began;
        } else if (f.lifted) {
            t.phase = TouchPhase::Ended;
        } else {
            t.phase = f.moved ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        touches_.push_back(t);
    }
    scroll_ = pending_scroll_;
    pending_scroll_ = 0.0f;
    typed_ = std::exchange(pending_text_, {});
    text_input_at_frame_start_ = text_input_;
}

}  // namespace bc
