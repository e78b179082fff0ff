#pragma once

#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace bc::front {

struct WindowSettings {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Brindlecrest";
};

// The game's one SDL window with an OpenGL 3.3 core context made current, and GLEW loaded.
// Throws std::runtime_error with SDL's or GLEW's reason when any of it cannot be had.
class Window {
public:
    explicit Window(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* handle() const { return window_; }
    void* gl_context() const { return context_; }
    // In window coordinates, as mouse and touch positions are.
    glm::ivec2 size() const;
    // In framebuffer pixels, for the viewport and screenshots (larger on high-density screens).
    glm::ivec2 drawable_size() const;
    // Frames a second of the display the window is on; 0 when the display does not say.
    int refresh_rate() const;
    void swap();

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace bc::front
