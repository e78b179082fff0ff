#include "platform/services/analytics_service.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/engine/log.h"
#include "platform/services/analytics_event_log.h"

namespace bc {

namespace {

std::string system_error_text(int error) { return std::strerror(error); }

// Closes the file descriptor it holds when it goes.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Whether the file's last byte ends a line; an empty file does.
bool ends_with_line_break(int fd, off_t size) {
    if (size == 0) return true;
    char last = 0;
    return ::pread(fd, &last, 1, size - 1) == 1 && last == '\n';
}

// Writes all of `text`; the errno of the failure, or 0.
int write_all(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return ENOSPC;
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace

AnalyticsService::AnalyticsService(std::filesystem::path data_dir, Log& log, Clock clock)
    : file_(event_log_file_in(data_dir)), log_(log), clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return std::chrono::system_clock::now(); };
}

void AnalyticsService::send_event(std::string_view name, const std::map<std::string, int>& parameters) {
    const AnalyticsEvent event{utc_time_text(clock_()), std::string(name), parameters};
    std::string reason = append(event_line(event));
    if (!reason.empty()) {
        report(std::move(reason));
        return;
    }
    if (!problem_.empty()) log_.write("analytics: events are recorded again in " + file_.string());
    problem_.clear();
    ++recorded_;
}

std::string AnalyticsService::append(const std::string& line) {
    const FileDescriptor fd(::open(file_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (fd.get() < 0) return "cannot be opened: " + system_error_text(errno);
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) return "cannot be read: " + system_error_text(errno);
    // A line torn by an earlier stop is closed first, so this event starts on its own line.
    const std::string text = (ends_with_line_break(fd.get(), status.st_size) ? "" : "\n") + line + "\n";
    if (const int error = write_all(fd.get(), text)) {
        // Whatever part of the line got in goes again: the file ends with its last whole line.
        if (::ftruncate(fd.get(), status.st_size) != 0) {
            return "refused the event (" + system_error_text(error) + ") and kept part of it (" +
                   system_error_text(errno) + ")";
        }
        return "refused the event: " + system_error_text(error);
    }
    if (::fdatasync(fd.get()) != 0) return "did not keep the event: " + system_error_text(errno);
    return {};
}

void AnalyticsService::report(std::string reason) {
    // Logged once until writing works again: a full disk must not fill the log as well.
    if (problem_.empty()) log_.write("analytics: " + file_.string() + " " + reason + "; the event was not recorded");
    problem_ = std::move(reason);
}

}  // namespace bc
