/*
 * Brings up SDL video, a window, an OpenGL context and GLEW, in that order because each step needs
 * the one before. The destructor takes them down in reverse. The remaining methods ask SDL afresh
 * at each call, so a resize or a move to another display shows without any stored state.
 */
#include "platform/front/window.h"

#include <GL/glew.h>
#include <SDL.h>

#include <stdexcept>

namespace bc::front {

namespace {

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what + ": " + SDL_GetError()); }

// SDL reads these attributes when the window and context are created, so this must run before
// SDL_CreateWindow.
void request_core_context() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    // Leaves out deprecated functions; macOS grants a core context only with this flag.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Nothing draws with a stencil; without one, depth writes need not keep its bits.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

}  // namespace

Window::Window(const WindowSettings& settings) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) fail("cannot start SDL video");
    request_core_context();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // Keeps the desktop's own display mode, so the window takes the desktop's size instead of the
    // width and height in the settings.
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                               settings.height, flags);
    // The destructor does not run for a constructor that throws, so from here on each failure path
    // itself takes down what was already made.
    if (!window_) {
        SDL_Quit();
        fail("cannot open a window");
    }
    // Also makes the context current, which setting the swap interval and glewInit() rely on.
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        SDL_DestroyWindow(window_);
        SDL_Quit();
        fail("cannot create an OpenGL 3.3 core context");
    }
    // A display that cannot wait for the vertical blank simply runs unsynchronised.
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    // Must be set before glewInit(), so that GLEW loads entry points even where its extension
    // lookup does not find them in a core context.
    glewExperimental = GL_TRUE;
    const GLenum glew = glewInit();
    // GLEW probes with a call a core context refuses; that one error is expected and cleared.
    glGetError();
    if (glew != GLEW_OK) {
        const std::string reason = reinterpret_cast<const char*>(glewGetErrorString(glew));
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_Quit();
        throw std::runtime_error("cannot load OpenGL functions: " + reason);
    }
}

Window::~Window() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

glm::ivec2 Window::size() const {
    glm::ivec2 s;
    SDL_GetWindowSize(window_, &s.x, &s.y);
    return s;
}

glm::ivec2 Window::drawable_size() const {
    glm::ivec2 s;
    SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
    return s;
}

int Window::refresh_rate() const {
    SDL_DisplayMode mode;
    // This is the mode meant for the window when fullscreen; if it names no rate, the current mode
    // of the window's display is tried.
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 0;
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace bc::front
