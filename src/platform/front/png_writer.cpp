/*
 * Writes pixel rows to a PNG file through libpng. The free function checks the size, channel count
 * and byte count first, builds a table of row pointers, then hands it to a file object that owns
 * the stdio handle and the libpng structs. An error inside libpng stores its message and jumps
 * back into the write step, which returns false; the destructor then frees whatever was made.
 */
#include "platform/front/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <limits>

namespace bc::front {

namespace {

// libpng reports errors through a callback that must not return; it jumps back to write().
struct Failure {
    std::string message;
};

void on_error(png_structp png, png_const_charp message) {
    static_cast<Failure*>(png_get_error_ptr(png))->message = message;
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

class PngFile {
public:
    // A failed open leaves a null handle, so opened() must be checked before write() or close().
    explicit PngFile(const std::filesystem::path& path) : file_(std::fopen(path.c_str(), "wb")) {}
    ~PngFile() {
        if (png_) png_destroy_write_struct(&png_, &info_);
        if (file_) std::fclose(file_);
    }
    PngFile(const PngFile&) = delete;
    PngFile& operator=(const PngFile&) = delete;

    // Everything but the rows is ready here, so nothing with a destructor lives between the
    // setjmp and a jump back to it.
    bool write(int width, int height, int channels, const std::vector<png_const_bytep>& rows, Failure& failure) {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, on_error, on_warning);
        info_ = png_ ? png_create_info_struct(png_) : nullptr;
        // A null info_ covers both failed allocations; the destructor still frees png_ if only the
        // second one failed.
        if (!info_) {
            failure.message = "out of memory";
            return false;
        }
        // libpng errors in the calls below land here with the message already stored. png_ and
        // info_ are members, not locals changed after setjmp, so their values hold after the jump.
        if (setjmp(png_jmpbuf(png_))) return false;
        png_init_io(png_, file_);
        png_set_IHDR(png_, info_, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png_, info_);
        png_write_rows(png_, const_cast<png_bytepp>(rows.data()), static_cast<png_uint_32>(rows.size()));
        png_write_end(png_, nullptr);
        return true;
    }
    // False when the last bytes could not be written out.
    bool close() {
        // fclose flushes what stdio still buffers, so a full disk may show up only here. Clearing
        // the handle keeps the destructor from closing it twice.
        const bool ok = std::fclose(file_) == 0;
        file_ = nullptr;
        return ok;
    }
    bool opened() const { return file_ != nullptr; }

private:
    std::FILE* file_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

}  // namespace

bool write_png(const std::filesystem::path& path, int width, int height, int channels,
               const std::vector<std::uint8_t>& pixels, std::string& error) {
    // Checked before the casts below, where a negative size would wrap to a huge one.
    if (width <= 0 || height <= 0 || width > static_cast<int>(PNG_USER_WIDTH_MAX) ||
        height > static_cast<int>(PNG_USER_HEIGHT_MAX)) {
        error = "a PNG needs a width and a height from 1 to 1000000";
        return false;
    }
    if (channels != 3 && channels != 4) {
        error = "a PNG here has 3 or 4 channels";
        return false;
    }
    const auto row = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    // An exact match keeps every row pointer inside the buffer: 2 by 3 pixels in RGB give rows of
    // 6 bytes at offsets 0, 6 and 12, 18 bytes in all.
    if (pixels.size() != row * static_cast<std::size_t>(height)) {
        error = "the pixels do not match the image size";
        return false;
    }
    std::vector<png_const_bytep> rows(static_cast<std::size_t>(height));
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = pixels.data() + y * row;
    PngFile file(path);
    Failure failure;
    if (!file.opened() || !file.write(width, height, channels, rows, failure) || !file.close()) {
        error = "cannot write " + path.string() + (failure.message.empty() ? "" : ": " + failure.message);
        return false;
    }
    return true;
}

}  // namespace bc::front
