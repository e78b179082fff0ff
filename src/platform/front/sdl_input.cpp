/*
 * Sorts SDL events into touches, named keys, scrolling and text, and passes each on to an Input as
 * it arrives. handle() is the way in; its helpers remember which button, fingers and keys are
 * held, so a release goes out only for a press that went out before. release_all() ends everything
 * in those records and empties them. follow_text_input() switches SDL's text mode, which decides
 * whether typed text and editing keys are passed on.
 */
#include "platform/front/sdl_input.h"

#include <algorithm>

#include "platform/input/input.h"

namespace bc::front {

namespace {

// The centre of the pixel, counted from the bottom-left corner with y up.
Vec2 from_window(float x, float y, glm::ivec2 window_size) {
    // In a 1280 by 720 window the top-left pixel (0, 0) becomes (0.5, 719.5), and the bottom row,
    // y = 719, becomes 0.5.
    return {x + 0.5f, static_cast<float>(window_size.y) - (y + 0.5f)};
}

}  // namespace

bool SdlInput::handle(const SDL_Event& event, Input& input, glm::ivec2 window_size) {
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) release_all(input);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touch screens also send made-up mouse events; their fingers are handled as fingers.
            if (event.button.which != SDL_TOUCH_MOUSEID) {
                mouse_button(event.button, event.type == SDL_MOUSEBUTTONDOWN, input, window_size);
            }
            break;
        case SDL_MOUSEMOTION:
            // There is no hovering: motion counts only while the left button holds its touch.
            if (mouse_held_ && event.motion.which != SDL_TOUCH_MOUSEID) {
                input.touch_move(mouse_touch, from_window(static_cast<float>(event.motion.x),
                                                          static_cast<float>(event.motion.y), window_size));
            }
            break;
        case SDL_MOUSEWHEEL: {
            const float amount = event.wheel.preciseY;
            // SDL reports the opposite sign when the system's scroll direction is flipped, so
            // negating it keeps the sign tied to the wheel's own turn.
            input.scroll(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -amount : amount);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            finger(event.tfinger, input, window_size);
            break;
        case SDL_TEXTINPUT:
            if (SDL_IsTextInputActive()) input.type_text(event.text.text);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Comes before the repeat check so that a held Backspace goes on deleting, while the
            // named key below goes down once per press.
            if (event.type == SDL_KEYDOWN) edit_key(event.key, input);
            if (event.key.repeat == 0) key(SDL_GetKeyName(event.key.keysym.sym), event.type == SDL_KEYDOWN, input);
            break;
        default:
            break;
    }
    return true;
}

void SdlInput::mouse_button(const SDL_MouseButtonEvent& e, bool down, Input& input, glm::ivec2 window_size) {
    if (e.button == SDL_BUTTON_RIGHT) return key("Mouse1", down, input);
    if (e.button == SDL_BUTTON_MIDDLE) return key("Mouse2", down, input);
    if (e.button != SDL_BUTTON_LEFT) return;
    const Vec2 p = from_window(static_cast<float>(e.x), static_cast<float>(e.y), window_size);
    if (down && !mouse_held_) {
        mouse_held_ = true;
        input.touch_down(mouse_touch, p);
    } else if (!down && mouse_held_) {
        mouse_held_ = false;
        // touch_up() carries no position, so the place of release goes ahead as a move.
        input.touch_move(mouse_touch, p);
        input.touch_up(mouse_touch);
    }
}

// With fingers on ids 1 and 3, a new finger gets 2. Counting starts above mouse_touch, so a finger
// never shares the mouse's id.
int SdlInput::touch_for(SDL_FingerID finger) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    // The lowest number no finger holds, so touch ids stay small as fingers come and go.
    int id = mouse_touch + 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; })) ++id;
    fingers_.emplace(finger, id);
    return id;
}

void SdlInput::finger(const SDL_TouchFingerEvent& e, Input& input, glm::ivec2 window_size) {
    // SDL gives finger positions as fractions of the window with y down: (0.5, 0.25) in a 1280 by
    // 720 window becomes (640, 540).
    const Vec2 p{e.x * static_cast<float>(window_size.x), (1.0f - e.y) * static_cast<float>(window_size.y)};
    if (e.type == SDL_FINGERDOWN) {
        if (fingers_.contains(e.fingerId)) return;
        input.touch_down(touch_for(e.fingerId), p);
        return;
    }
    auto it = fingers_.find(e.fingerId);
    // A finger forgotten by release_all() may still be on the screen; the rest of its drag and its
    // lift are ignored until it touches anew.
    if (it == fingers_.end()) return;
    input.touch_move(it->second, p);
    if (e.type == SDL_FINGERUP) {
        input.touch_up(it->second);
        // Erased last, since the calls above still read the id through `it`; from here the id is
        // free for another finger.
        fingers_.erase(it);
    }
}

// The set of held names filters both ways: a second press of a held name and a release of one not
// held pass nothing on. Keys that SDL has no name for are dropped, as they would all share one
// entry.
void SdlInput::key(const std::string& name, bool down, Input& input) {
    if (name.empty()) return;
    if (down && keys_held_.insert(name).second) input.key_down(name);
    if (!down && keys_held_.erase(name) > 0) input.key_up(name);
}

void SdlInput::follow_text_input(const Input& input) {
    const bool on = SDL_IsTextInputActive() == SDL_TRUE;
    if (input.text_input_on() && !on) SDL_StartTextInput();
    if (!input.text_input_on() && on) SDL_StopTextInput();
}

// SDL gives Backspace and Enter as keys, not as text.
void SdlInput::edit_key(const SDL_KeyboardEvent& e, Input& input) {
    if (!SDL_IsTextInputActive()) return;
    const SDL_Keycode key = e.keysym.sym;
    if (key == SDLK_BACKSPACE) input.type_text("\b");
    if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && e.repeat == 0) input.type_text("\n");
}

void SdlInput::release_all(Input& input) {
    // The records are emptied along with the releases, so when the real release arrives later it
    // is not sent a second time.
    if (mouse_held_) input.touch_up(mouse_touch);
    mouse_held_ = false;
    for (const auto& [finger, id] : fingers_) input.touch_up(id);
    fingers_.clear();
    for (const std::string& name : keys_held_) input.key_up(name);
    keys_held_.clear();
}

}  // namespace bc::front
