/*
 * Chooses the directory for the player's data and creates it before handing out its path, or
 * throws when it cannot be used.
 */
#include "platform/services/data_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace bc {

namespace {

std::filesystem::path default_data_dir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is passed over, as the XDG specification asks, and HOME is tried
    // next.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "brindlecrest";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "brindlecrest";
    return std::filesystem::current_path() / "brindlecrest-data";
}

}  // namespace

std::filesystem::path resolve_data_dir(const std::string& requested) {
    // A relative request is fixed to the current directory now, so a later change of directory
    // does not move it.
    std::filesystem::path dir = requested.empty() ? default_data_dir() : std::filesystem::absolute(requested);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        throw std::runtime_error("cannot use data directory " + dir.string() + ": " +
                                 (ec ? ec.message() : std::string("not a directory")));
    }
    return dir;
}

}  // namespace bc
