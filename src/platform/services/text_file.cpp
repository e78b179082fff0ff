/*
 * Reads a file in 64 KiB chunks and gives back either its bytes or a phrase saying why not, never
 * both.
 */
#include "platform/services/text_file.h"

#include <cerrno>
#include <fstream>
#include <system_error>

namespace bc {

namespace {

constexpr std::size_t mebibyte = 1024u * 1024u;

// A whole number of mebibytes is shortened: 4194304 gives "4 MiB", while 1500000 gives "1500000
// bytes".
std::string size_text(std::size_t bytes) {
    if (bytes % mebibyte == 0) return std::to_string(bytes / mebibyte) + " MiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

TextFile read_text_file(const std::filesystem::path& file, std::size_t max_bytes) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) return {{}, "is a directory"};
    // Cleared first, or an errno left by an earlier call could be reported as the reason this open
    // failed.
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        const std::string reason = errno != 0 ? std::generic_category().message(errno) : "cannot open it";
        return {{}, "cannot be read (" + reason + ")"};
    }
    TextFile out;
    char chunk[64 * 1024];
    // The last read usually comes up short and fails, yet gcount still counts bytes that must be
    // kept.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        out.text.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (out.text.size() > max_bytes) return {{}, "is larger than " + size_text(max_bytes)};
    }
    if (in.bad()) return {{}, "cannot be read (reading failed)"};
    return out;
}

}  // namespace bc
