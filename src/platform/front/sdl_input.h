#pragma once

#include <SDL.h>

#include <glm/glm.hpp>
#include <map>
#include <set>
#include <string>

namespace bc {
class Input;
}

namespace bc::front {

// Turns SDL's events into the engine's input. The left mouse button is touch 0; each finger
// on a touch screen is a touch of its own from 1 up. Keys go by SDL's names ("Space", "Z",
// "Escape", "Left Shift", ...); the right and middle mouse buttons are the keys "Mouse1" and
// "Mouse2". The wheel scrolls, positive away from the player. Positions are pixels from the
// window's bottom-left corner. While the game wants text input, typed text goes to it too,
// with Backspace (repeating while held) and Enter in their places.
class SdlInput {
public:
    static constexpr int mouse_touch = 0;

    // Hands one event to `input`; false when the event asks the game to close.
    bool handle(const SDL_Event& event, Input& input, glm::ivec2 window_size);
    // Starts or stops SDL's text input, and with it a phone's on-screen keyboard, as the game
    // asks; called before the events of each frame are handled.
    static void follow_text_input(const Input& input);
    // Lets go of every touch and key held, as when the window loses focus and their releases
    // would go elsewhere.
    void release_all(Input& input);

private:
    void mouse_button(const SDL_MouseButtonEvent& e, bool down, Input& input, glm::ivec2 window_size);
    void finger(const SDL_TouchFingerEvent& e, Input& input, glm::ivec2 window_size);
    void key(const std::string& name, bool down, Input& input);
    static void edit_key(const SDL_KeyboardEvent& e, Input& input);
    int touch_for(SDL_FingerID finger);

    bool mouse_held_ = false;
    std::map<SDL_FingerID, int> fingers_;
    std::set<std::string> keys_held_;
};

}  // namespace bc::front
