#pragma once

#include <filesystem>
#include <string>

#include <glm/glm.hpp>

namespace bc::front {

// Saves what has been drawn into the back buffer so far as a PNG; false with the reason in
// `error` when it cannot be saved. Call after drawing and before the buffers are swapped.
bool save_screenshot(const std::filesystem::path& path, glm::ivec2 framebuffer_size, std::string& error);

}  // namespace bc::front
