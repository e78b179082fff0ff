#include "platform/services/jpeg_picture.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace bc {

namespace {

// More scans than any real progressive picture has; a crafted file with thousands of tiny
// scans would otherwise take seconds to decode.
constexpr int max_scans = 256;

// libjpeg's error handling, kept from exiting the process: a fatal error jumps back to the
// decoder with its message, and a warning (corrupt or truncated data) is remembered so the
// picture is refused.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
    bool warned;
};

[[noreturn]] void on_fatal(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->back, 1);
}

void on_message(j_common_ptr cinfo, int level) {
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level >= 0 || errors->warned) return;
    (*cinfo->err->format_message)(cinfo, errors->message);
    errors->warned = true;
}

void on_progress(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor) return;
    const auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > max_scans) {
        auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
        std::snprintf(errors->message, sizeof errors->message, "the picture has more than %d scans", max_scans);
        std::longjmp(errors->back, 2);
    }
}

std::string size_problem(long width, long height, const PictureLimits& limits) {
    if (width <= 0 || height <= 0) return "the picture has no pixels";
    if (width > limits.max_side || height > limits.max_side || width * height > limits.max_pixels) {
        return "the picture is " + std::to_string(width) + "x" + std::to_string(height) + " pixels, over the limit of " +
               std::to_string(limits.max_side) + " a side and " + std::to_string(limits.max_pixels) + " in all";
    }
    return {};
}

// Everything libjpeg touches lives in `d`, `errors`, `progress` and `rgba`, made before the jump point,
// so a jump back leaves no object half-built; `problem` is filled only after it.
bool decode(std::string_view bytes, const PictureLimits& limits, jpeg_decompress_struct& d, ErrorManager& errors,
            jpeg_progress_mgr& progress, std::vector<std::uint8_t>& rgba, std::string& problem) {
    if (setjmp(errors.back) != 0) {
        problem = errors.message;
        return false;
    }
    jpeg_create_decompress(&d);
    d.progress = &progress;
    jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&d, TRUE);
    problem = size_problem(static_cast<long>(d.image_width), static_cast<long>(d.image_height), limits);
    if (!problem.empty()) return false;
    d.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&d);
    const std::size_t row_bytes = static_cast<std::size_t>(d.output_width) * 4;
    rgba.resize(row_bytes * d.output_height);
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = rgba.data() + row_bytes * d.output_scanline;
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    if (errors.warned) {
        problem = errors.message;
        return false;
    }
    return true;
}

}  // namespace

JpegPicture decode_jpeg_picture(std::string_view bytes, const PictureLimits& limits, std::string name) {
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF || static_cast<unsigned char>(bytes[1]) != 0xD8) {
        return {nullptr, "not a JPEG picture"};
    }
    jpeg_decompress_struct d{};
    ErrorManager errors{};
    d.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = on_fatal;
    errors.base.emit_message = on_message;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = on_progress;
    std::vector<std::uint8_t> rgba;
    std::string problem;
    const bool decoded = decode(bytes, limits, d, errors, progress, rgba, problem);
    jpeg_destroy_decompress(&d);
    if (!decoded) return {nullptr, problem};
    const int width = static_cast<int>(d.output_width);
    const int height = static_cast<int>(d.output_height);
    return {std::make_shared<Picture>(width, height, std::move(rgba), std::move(name)), {}};
}

}  // namespace bc
