// Any bytes as a downloaded picture. The decoder must give a picture of the size it says, or
// an error; never a crash, an exit or a read past the bytes. Small caps keep each run quick.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/services/jpeg_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bc;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const JpegPicture decoded = decode_jpeg_picture(bytes, PictureLimits{512, 512L * 512L});
    if (decoded.picture) {
        const auto& p = *decoded.picture;
        if (p.rgba().size() != static_cast<std::size_t>(p.width()) * static_cast<std::size_t>(p.height()) * 4) __builtin_trap();
    }
    return 0;
}
