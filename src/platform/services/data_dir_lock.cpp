#include "platform/services/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace bc {

namespace {

std::string error_text(int error_number) { return std::strerror(error_number); }

// The holder writes its process id into the lock file, so that the refusal can name it.
std::string holder_of(int fd) {
    char text[24] = {};
    const ssize_t got = pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) return {};
    std::string pid(text, static_cast<std::size_t>(got));
    pid.erase(pid.find_last_not_of(" \n") + 1);
    return pid.find_first_not_of("0123456789") == std::string::npos ? pid : std::string();
}

// The id only makes a refusal clearer; the lock holds without it.
void write_holder(int fd) {
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) != 0) return;
    [[maybe_unused]] const ssize_t written = pwrite(fd, pid.data(), pid.size(), 0);
}

}  // namespace

DataDirLock::DataDirLock(const std::filesystem::path& data_dir) {
    const std::filesystem::path file = file_in(data_dir);
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A lock file left by another user may be read-only to this one; flock needs no write access.
    if (fd_ < 0 && errno == EACCES) fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        throw std::runtime_error("cannot lock data directory " + data_dir.string() + ": " + file.string() + ": " +
                                 error_text(errno));
    }
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        write_holder(fd_);
        return;
    }
    const int error_number = errno;
    const std::string holder = holder_of(fd_);
    ::close(fd_);
    if (error_number != EWOULDBLOCK) {
        throw std::runtime_error("cannot lock data directory " + data_dir.string() + ": " + error_text(error_number));
    }
    throw std::runtime_error("data directory " + data_dir.string() + " is in use by another Brindlecrest game" +
                             (holder.empty() ? "" : " (process " + holder + ")") +
                             "; close that game first, or start this one with another --data-dir");
}

DataDirLock::~DataDirLock() { ::close(fd_); }

std::filesystem::path DataDirLock::file_in(const std::filesystem::path& data_dir) {
    return data_dir / "brindlecrest.lock";
}

}  // namespace bc
