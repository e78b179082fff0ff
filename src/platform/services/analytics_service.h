#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace bc {

class Log;

// The game's analytics service: every custom event is appended, as one JSON line, to
// events.jsonl in the data directory, and made durable before the call returns. A stop in
// mid-write can only tear the last line, and the next event starts on a line of its own, so a
// torn line never hides the others. A write the disk refuses (full, read-only) is undone to
// the last whole line, so earlier events stay as they were; the game goes on, and the failure
// is logged once until writing works again.
class AnalyticsService {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // `clock` gives the time of each event; the system's clock when not given.
    AnalyticsService(std::filesystem::path data_dir, Log& log, Clock clock = {});

    void send_event(std::string_view name, const std::map<std::string, int>& parameters);

    const std::filesystem::path& file() const { return file_; }
    // Why the last event could not be recorded; empty once one has been.
    const std::string& problem() const { return problem_; }
    // Grows with every event recorded, so a reader of the file knows when there is more.
    std::uint64_t recorded() const { return recorded_; }

private:
    // Appends `line` and its line break; the reason in words when the file did not take it.
    std::string append(const std::string& line);
    void report(std::string reason);

    std::filesystem::path file_;
    Log& log_;
    Clock clock_;
    std::string problem_;
    std::uint64_t recorded_ = 0;
};

}  // namespace bc
