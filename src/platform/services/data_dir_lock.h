#pragma once

#include <filesystem>

namespace bc {

// Keeps a second game off a data directory: an exclusive lock (flock) on the file
// brindlecrest.lock in it, held while this object lives. The kernel releases it when the
// process ends, however it ends, so a killed game never blocks the next start.
class DataDirLock {
public:
    // Throws std::runtime_error, naming the directory, when another game holds it or the
    // lock file cannot be opened.
    explicit DataDirLock(const std::filesystem::path& data_dir);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    static std::filesystem::path file_in(const std::filesystem::path& data_dir);

private:
    int fd_;
};

}  // namespace bc
