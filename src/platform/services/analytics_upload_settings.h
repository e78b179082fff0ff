#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace bc {

// An analytics settings file that cannot be used; the message names the file and the field.
class AnalyticsSettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* analytics_settings_file_name = "analytics.json";

// Where and how recorded events are uploaded.
struct AnalyticsUploadSettings {
    std::string upload_url;
    // Events sent in one request at most.
    std::size_t batch_events = 100;
    // After a failed upload the next waits this long, twice as long after each further failure,
    // up to the longest wait.
    double first_retry_seconds = 5.0;
    double longest_retry_seconds = 300.0;
};

// Reads {"upload_url": "https://host[:port]/path"} (with "batch_events", "first_retry_seconds"
// and "longest_retry_seconds" optional). No file means no uploads: nothing is returned then.
// Throws AnalyticsSettingsError for a file that cannot be read or used.
std::optional<AnalyticsUploadSettings> load_analytics_upload_settings(const std::filesystem::path& file);

// An https address with a host name or address, an optional port and a path of printable
// characters: no credentials, no spaces, no fragment.
bool is_upload_url(std::string_view url);

}  // namespace bc
