#include "platform/services/analytics_uploader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/engine/world.h"
#include "platform/services/analytics_event_log.h"
#include "platform/services/analytics_service.h"
#include "platform/services/http_client.h"
#include "platform/services/text_file.h"

namespace bc {

namespace {

constexpr const char* sent_file_name = "events.sent";

// Writes `text` to `file` and makes it durable; the errno of the failure, or 0.
int write_durably(const std::filesystem::path& file, const std::string& text) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    int error = 0;
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
        error = errno;
    } else if (static_cast<std::size_t>(written) != text.size()) {
        error = ENOSPC;  // a short write of a few bytes: the disk is full
    }
    if (!error && ::fsync(fd) != 0) error = errno;
    ::close(fd);
    return error;
}

// A rename is durable once its folder is synced.
int sync_folder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

std::string batch_body(std::uint64_t from_offset, const EventLogRead& read) {
    std::string body = "{\"from_offset\":" + std::to_string(from_offset) + ",\"events\":[";
    for (std::size_t i = 0; i < read.events.size(); ++i) {
        if (i > 0) body += ',';
        body += event_line(read.events[i].event);
    }
    return body + "]}";
}

std::string seconds_text(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

}  // namespace

std::uint64_t read_sent_offset(const std::filesystem::path& file) {
    const TextFile read = read_text_file(file, 64);
    std::string_view text = read.text;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    std::uint64_t offset = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), offset);
    if (!read.problem.empty() || error != std::errc() || end != text.data() + text.size()) return 0;
    return offset;
}

std::string write_sent_offset(const std::filesystem::path& file, std::uint64_t offset) {
    std::filesystem::path temporary = file;
    temporary += ".new";
    if (const int error = write_durably(temporary, std::to_string(offset) + "\n")) return std::strerror(error);
    std::error_code renamed;
    std::filesystem::rename(temporary, file, renamed);
    if (renamed) return renamed.message();
    if (const int error = sync_folder(file.parent_path())) return std::strerror(error);
    return {};
}

AnalyticsUploader::AnalyticsUploader(World& world) {
    // The client takes its turn in the frame first, so an answer is seen in the frame it came.
    world.system<HttpClient>();
}

AnalyticsUploader::~AnalyticsUploader() = default;

void AnalyticsUploader::start(const AnalyticsUploadSettings& settings, const AnalyticsService& analytics) {
    settings_ = settings;
    analytics_ = &analytics;
    events_file_ = analytics.file();
    sent_file_ = events_file_.parent_path() / sent_file_name;
    acknowledged_ = read_sent_offset(sent_file_);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(events_file_, error);
    // A log shorter than what the server took is not the log the server took: all of it goes.
    if (error || acknowledged_ > size) acknowledged_ = 0;
}

void AnalyticsUploader::begin_frame(World& world) {
    if (!settings_) return;
    if (request_) {
        if (request_->done()) take_answer(world);
        return;
    }
    if (retry_at_ && world.time().real_now < *retry_at_) return;
    // Nothing was recorded since the log was last read to its end.
    if (read_to_end_at_ && *read_to_end_at_ == analytics_->recorded()) return;
    send_next_batch(world);
}

void AnalyticsUploader::send_next_batch(World& world) {
    const std::uint64_t recorded = analytics_->recorded();
    const EventLogRead read = read_event_log(events_file_, acknowledged_, settings_->batch_events);
    for (const std::string& problem : read.problems) world.log().write("analytics: " + problem);
    if (read.events.size() < settings_->batch_events) {
        read_to_end_at_ = recorded;
    } else {
        read_to_end_at_.reset();
    }
    if (read.end_offset == acknowledged_) return;
    if (read.events.empty()) {
        // Only damaged lines: nothing to send, and nothing to read again.
        store_acknowledged(world, read.end_offset);
        return;
    }
    batch_end_ = read.end_offset;
    batch_events_ = read.events.size();
    request_ = world.system<HttpClient>().post(settings_->upload_url, batch_body(acknowledged_, read),
                                               "application/json");
}

void AnalyticsUploader::take_answer(World& world) {
    const std::shared_ptr<const HttpRequest> answer = std::move(request_);
    if (answer->ok() && answer->status() / 100 == 2) {
        retry_wait_ = 0.0;
        retry_at_.reset();
        store_acknowledged(world, batch_end_);
        return;
    }
    retry_wait_ = retry_wait_ <= 0.0 ? settings_->first_retry_seconds
                                     : std::min(retry_wait_ * 2.0, settings_->longest_retry_seconds);
    retry_at_ = world.time().real_now + retry_wait_;
    read_to_end_at_.reset();  // the batch is still to go
    const std::string why = answer->error().empty() ? "status " + std::to_string(answer->status()) : answer->error();
    world.log().write("analytics: the upload of " + std::to_string(batch_events_) + " events to " +
                      settings_->upload_url + " failed (" + why + "); next try in " + seconds_text(retry_wait_) +
                      " s");
}

void AnalyticsUploader::store_acknowledged(World& world, std::uint64_t offset) {
    acknowledged_ = offset;
    const std::string problem = write_sent_offset(sent_file_, offset);
    // In memory the position holds for this run; a restart may send the last batches again.
    if (!problem.empty()) world.log().write("analytics: " + sent_file_.string() + " could not be written: " + problem);
}

}  // namespace bc
