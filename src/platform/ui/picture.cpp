#include "platform/ui/picture.h"

#include <stdexcept>
#include <utility>

namespace bc {

Picture::Picture(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : width_(width), height_(height), rgba_(std::move(rgba)), name_(std::move(name)) {
    if (width_ < 0 || height_ < 0) {
        throw std::invalid_argument("picture '" + name_ + "' has a negative size");
    }
    const std::size_t expected = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
    if (rgba_.size() != expected) {
        throw std::invalid_argument("picture '" + name_ + "' of " + std::to_string(width_) + "x" +
                                    std::to_string(height_) + " needs " + std::to_string(expected) +
                                    " bytes, has " + std::to_string(rgba_.size()));
    }
}

}  // namespace bc
