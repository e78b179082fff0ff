#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/generated.h"

namespace bc {

// A picture in memory: width x height pixels of 8-bit RGBA, rows from the top. Pictures are
// shared between widgets and never change once made. A painted picture knows its size at once
// and paints its pixels the first time they are read, which only the window does.
class Picture {
public:
    using Pixels = std::vector<std::uint8_t>;

    // Throws std::invalid_argument when the bytes do not hold exactly width x height pixels.
    Picture(int width, int height, Pixels rgba, std::string name = {});
    // A picture whose pixels `paint` makes on first use. Throws std::invalid_argument for a
    // negative size; rgba() throws it when `paint` gives other than width x height pixels.
    static std::shared_ptr<Picture> painted_on_first_use(int width, int height, std::function<Pixels()> paint,
                                                         std::string name = {});

    int width() const { return width_; }
    int height() const { return height_; }
    const Pixels& rgba() const { return rgba_.get(); }
    const std::string& name() const { return name_; }
    bool painted() const { return rgba_.made(); }

    // How many pictures have been painted on first use in this process.
    static std::uint64_t pictures_painted() { return Generated<Pixels>::runs(); }

private:
    Picture(int width, int height, Generated<Pixels> rgba, std::string name);

    int width_;
    int height_;
    Generated<Pixels> rgba_;
    std::string name_;
};

}  // namespace bc
