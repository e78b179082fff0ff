#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bc::front {

// A PNG file of 8-bit pixels, rows from the top, with `channels` 3 (RGB) or 4 (RGBA) bytes each.
// The image data is kept uncompressed (stored deflate blocks), which any PNG reader accepts;
// screenshots are for checking, not for keeping. Throws std::invalid_argument when the size
// or channel count is not one a PNG can hold or the pixels are not exactly that many.
std::vector<std::uint8_t> encode_png(int width, int height, int channels, const std::vector<std::uint8_t>& pixels);

// Encodes and writes the file; false with the reason in `error` when it cannot be written.
bool write_png(const std::filesystem::path& path, int width, int height, int channels,
               const std::vector<std::uint8_t>& pixels, std::string& error);

}  // namespace bc::front
