#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bc::front {

// Writes a compressed PNG file with libpng: 8-bit pixels, rows from the top, `channels` 3 (RGB)
// or 4 (RGBA) bytes each. False with the reason in `error` when the size or channel count is
// not one a PNG can hold, the pixels are not exactly that many, or the file cannot be written.
bool write_png(const std::filesystem::path& path, int width, int height, int channels,
               const std::vector<std::uint8_t>& pixels, std::string& error);

}  // namespace bc::front
