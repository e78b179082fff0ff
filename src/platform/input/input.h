#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/system.h"

namespace bc {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger as the game sees it in this frame. Positions are screen pixels with the origin
// at the bottom-left corner and y up; delta is the movement since the last frame.
struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0.0f};
    Vec2 delta{0.0f};
};

// Touches, keys and typed text. The front end, a script or a test feeds raw events at any
// time; each frame begins by turning them into the touches, key states and text of that
// frame. A mouse is touch 0 while a button is held.
class Input : public System {
public:
    explicit Input(World&) {}

    void touch_down(int id, Vec2 position);
    void touch_move(int id, Vec2 position);
    void touch_up(int id);
    void key_down(std::string key);
    void key_up(std::string key);
    void scroll(float amount) { pending_scroll_ += amount; }
    // Text as typed (UTF-8), with Backspace as "\b" and Enter as "\n" in their places, so the
    // text of a frame replays the typing in order.
    void type_text(std::string_view text) { pending_text_ += text; }

    // A text field being edited asks for text input: the front end then sends typed text and,
    // on a phone, shows the on-screen keyboard.
    void start_text_input() { text_input_ = true; }
    void stop_text_input() { text_input_ = false; }
    bool text_input_on() const { return text_input_; }
    // The keys belong to the text field in every frame in which text input was on, the frame
    // whose Enter ended the editing included, so they steer nothing else meanwhile.
    bool keyboard_taken() const { return text_input_ || text_input_at_frame_start_; }

    const std::vector<Touch>& touches() const { return touches_; }
    int touch_count() const { return static_cast<int>(touches_.size()); }
    bool key_held(std::string_view key) const;
    bool key_pressed(std::string_view key) const;   // went down this frame
    bool key_released(std::string_view key) const;  // went up this frame
    float scroll_delta() const { return scroll_; }
    const std::string& typed_text() const { return typed_; }

    void begin_frame(World&) override;

private:
    enum class EventKind { Down, Move, Up, KeyDown, KeyUp };
    struct Event {
        EventKind kind;
        int id;
        Vec2 position;
        std::string key;
    };
    struct Finger {
        int id;
        Vec2 position;
        Vec2 last_position;
        bool began = true;
        bool moved = false;
        bool lifted = false;
    };

    void apply(const Event& e);
    Finger* finger(int id);

    std::vector<Event> pending_;
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    std::unordered_set<std::string> held_;
    std::unordered_set<std::string> pressed_;
    std::unordered_set<std::string> released_;
    float pending_scroll_ = 0.0f;
    float scroll_ = 0.0f;
    std::string pending_text_;
    std::string typed_;
    bool text_input_ = false;
    bool text_input_at_frame_start_ = false;
};

}  // namespace bc
