#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bc {

// A picture in memory: width x height pixels of 8-bit RGBA, rows from the top. Pictures are
// shared between widgets and never change once made.
class Picture {
public:
    // Throws std::invalid_argument when the bytes do not hold exactly width x height pixels.
    Picture(int width, int height, std::vector<std::uint8_t> rgba, std::string name = {});

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& rgba() const { return rgba_; }
    const std::string& name() const { return name_; }

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> rgba_;
    std::string name_;
};

}  // namespace bc
