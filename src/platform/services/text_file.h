#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace bc {

// A text file read whole, or why it could not be: `problem` is empty on success, else a phrase
// to follow the file's name ("is a directory", "cannot be read (...)", "is larger than 4 MiB").
struct TextFile {
    std::string text;
    std::string problem;
};

// Reads at most `max_bytes` and refuses anything larger, whatever the file claims its size
// is, so a device or a pipe given as the file cannot make it read for ever.
TextFile read_text_file(const std::filesystem::path& file, std::size_t max_bytes);

}  // namespace bc
