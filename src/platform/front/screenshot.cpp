/*
 * Reads the window's back buffer as RGB, turns the rows upside down and saves them as a PNG.
 */
#include "platform/front/screenshot.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/front/png_writer.h"

namespace bc::front {

bool save_screenshot(const std::filesystem::path& path, glm::ivec2 size, std::string& error) {
    if (size.x <= 0 || size.y <= 0) {
        error = "the window has no area to take a picture of";
        return false;
    }
    const auto row = static_cast<std::size_t>(size.x) * 3;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(size.y));
    // GL_BACK exists only on the window's own framebuffer, so that one must be bound, and read
    // before the buffers are swapped.
    glReadBuffer(GL_BACK);
    // The default alignment of 4 would pad rows, 15 bytes to 16 at width 5, and overrun the
    // buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL's rows start at the bottom, a PNG's at the top.
    for (std::size_t top = 0, bottom = static_cast<std::size_t>(size.y) - 1; top < bottom; ++top, --bottom) {
        // With an odd height the middle row stays put.
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>(bottom * row));
    }
    return write_png(path, size.x, size.y, 3, pixels, error);
}

}  // namespace bc::front
