#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/system.h"
#include "platform/services/analytics_upload_settings.h"

namespace bc {

class AnalyticsService;
class HttpClient;
class HttpRequest;
class Log;

// Sends the recorded events to the configured address in batches, in the background, through
// the world's HttpClient, and keeps each batch until the server acknowledges it with a 2xx
// answer. The byte offset in events.jsonl up to which the server has acknowledged is kept in
// events.sent, written whole or not at all, so a restart goes on where the server stood:
// nothing acknowledged is sent again, nothing unacknowledged is lost. A failed upload is
// tried again after a wait that doubles with each further failure.
//
// A batch is {"from_offset": N, "events": [...]}, each event as it is recorded; a server that
// acknowledged a batch whose acknowledgement never reached the game sees it again with the
// same "from_offset", and can drop it.
class AnalyticsUploader : public System {
public:
    explicit AnalyticsUploader(World& world);
    ~AnalyticsUploader() override;

    // Starts uploading what `analytics` records, from where events.sent says the server stood.
    void start(const AnalyticsUploadSettings& settings, const AnalyticsService& analytics);

    void begin_frame(World& world) override;

    // Where the server stands in events.jsonl.
    std::uint64_t acknowledged() const { return acknowledged_; }
    // A batch is on its way.
    bool sending() const { return request_ != nullptr; }

private:
    void send_next_batch(World& world);
    void take_answer(World& world);
    void store_acknowledged(World& world, std::uint64_t offset);

    std::optional<AnalyticsUploadSettings> settings_;
    const AnalyticsService* analytics_ = nullptr;
    std::filesystem::path events_file_;
    std::filesystem::path sent_file_;
    std::uint64_t acknowledged_ = 0;
    // The batch on its way: its request and the offset just past its last line.
    std::shared_ptr<const HttpRequest> request_;
    std::uint64_t batch_end_ = 0;
    std::size_t batch_events_ = 0;
    // What the service had recorded when the log was last read to its end.
    std::optional<std::uint64_t> read_to_end_at_;
    std::optional<double> retry_at_;
    double retry_wait_ = 0.0;
};

// The offset events.sent holds, or 0 when there is none or it cannot be read.
std::uint64_t read_sent_offset(const std::filesystem::path& file);
// Replaces events.sent by one holding `offset`, durably; the reason when it could not.
std::string write_sent_offset(const std::filesystem::path& file, std::uint64_t offset);

}  // namespace bc
