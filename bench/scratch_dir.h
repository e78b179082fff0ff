#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace bc::bench {

// A fresh folder for one benchmark's data, named after the benchmark, removed with everything
// in it when the benchmark is done.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& name,
                        const std::filesystem::path& parent = std::filesystem::temp_directory_path())
        : path_(parent / (name + "." + std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace bc::bench
