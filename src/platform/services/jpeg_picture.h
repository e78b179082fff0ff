#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/picture.h"

namespace bc {

// How large a downloaded picture may be: each side, and width x height.
struct PictureLimits {
    int max_side = 2048;
    long max_pixels = 2048L * 1536L;
};

// A decoded picture, or why there is none.
struct JpegPicture {
    std::shared_ptr<Picture> picture;
    std::string error;
};

// Decodes JPEG bytes from outside (downloads) with libjpeg-turbo into an RGBA picture. Bytes
// that are not a whole, clean JPEG, or a picture over the limits, give an error instead; the
// size is checked from the header before any pixel is decoded.
JpegPicture decode_jpeg_picture(std::string_view bytes, const PictureLimits& limits, std::string name = {});

}  // namespace bc
