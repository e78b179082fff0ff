#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bc {

// One recorded analytics event: when (UTC, ISO 8601 with milliseconds), its name and its
// integer parameters.
struct AnalyticsEvent {
    std::string time;
    std::string name;
    std::map<std::string, int> parameters;
};

// The file in the data directory that holds the events, one JSON object a line.
inline constexpr std::string_view event_log_file_name = "events.jsonl";
std::filesystem::path event_log_file_in(const std::filesystem::path& data_dir);

// "2026-05-28T09:04:05.123Z".
std::string utc_time_text(std::chrono::system_clock::time_point when);

// The event as one line of the log, without its line break. Text that is not UTF-8 is
// replaced rather than refused, so any name can be recorded.
std::string event_line(const AnalyticsEvent& event);
// The event a line holds, or nothing when the line is not a whole, well-formed event.
std::optional<AnalyticsEvent> parse_event_line(std::string_view line);

// An event read back from the log, with the byte offset just past its line.
struct LoggedEvent {
    AnalyticsEvent event;
    std::uint64_t end_offset = 0;
};

// What reading the log from an offset found: the events in order, the offset up to which the
// log was read (the end of its last whole line), and one line for each line that was skipped.
struct EventLogRead {
    std::vector<LoggedEvent> events;
    std::uint64_t end_offset = 0;
    std::vector<std::string> problems;
};

// Reads the log from `offset` up to `max_events` events. A line that is not an event is
// skipped and named in `problems`, so one damaged line never hides the others; a last line
// without its line break was torn by a stop in mid-write. A missing file reads as empty; one that cannot be read says so.
EventLogRead read_event_log(const std::filesystem::path& file, std::uint64_t offset = 0,
                            std::size_t max_events = SIZE_MAX);

}  // namespace bc
