/*
 * Builds pictures either from finished pixels, checked at once, or from a paint function whose
 * result is checked when it runs. Both routes pass through the private constructor, which rejects
 * negative sizes.
 */
#include "platform/ui/picture.h"

#include <stdexcept>
#include <utility>

namespace bc {

namespace {

std::size_t byte_count(int width, int height, const std::string& name) {
    if (width < 0 || height < 0) throw std::invalid_argument("picture '" + name + "' has a negative size");
    // Each side is widened before multiplying, so the product is not computed in int; 2x3 gives 24
    // bytes.
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

void check_bytes(int width, int height, const std::string& name, std::size_t bytes) {
    const std::size_t expected = byte_count(width, height, name);
    if (bytes != expected) {
        throw std::invalid_argument("picture '" + name + "' of " + std::to_string(width) + "x" + std::to_string(height) +
                                    " needs " + std::to_string(expected) + " bytes, has " + std::to_string(bytes));
    }
}

}  // namespace

Picture::Picture(int width, int height, Generated<Pixels> rgba, std::string name)
    : width_(width), height_(height), rgba_(std::move(rgba)), name_(std::move(name)) {
    // Called only for its exception on a negative size; the pixels are not read, so nothing is
    // painted here.
    byte_count(width_, height_, name_);
}

Picture::Picture(int width, int height, Pixels rgba, std::string name)
    : Picture(width, height, Generated<Pixels>(std::move(rgba)), std::move(name)) {
    // The pixels have been moved into the member by now, so their size is read from there.
    check_bytes(width_, height_, name_, rgba_.get().size());
}

std::shared_ptr<Picture> Picture::painted_on_first_use(int width, int height, std::function<Pixels()> paint,
                                                       std::string name) {
    // Size and name are captured by value because the painting may run long after this call has
    // returned.
    auto checked = [width, height, name, paint = std::move(paint)] {
        Pixels pixels = paint();
        check_bytes(width, height, name, pixels.size());
        return pixels;
    };
    return std::shared_ptr<Picture>(new Picture(width, height, Generated<Pixels>(std::function<Pixels()>(std::move(checked))),
                                                std::move(name)));
}

}  // namespace bc
