/*
 * Turns analytics events into single lines of JSON and reads them back from any line start in the
 * log. read_event_log draws lines from a LineReader, which bounds the memory a line can take, and
 * hands each to parse_event_line; what cannot be parsed becomes a problem text and reading goes
 * on. Byte counts are kept for every line, skipped ones too, because the offsets given back are
 * their running sum and a later read may start from one of them.
 */
#include "platform/services/analytics_event_log.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

namespace bc {

namespace {

using nlohmann::json;

// Only whole numbers in int's range pass: 3000000000 is too large, and 3.0 is refused because the
// JSON library reads it as a floating-point number.
std::optional<int> int_value(const json& value) {
    if (value.is_number_integer()) {
        const auto number = value.get<long long>();
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
            return static_cast<int>(number);
        }
    }
    return std::nullopt;
}

// All or nothing: one value that is not an int refuses the whole set, so an event never comes back
// with some of its parameters missing.
std::optional<std::map<std::string, int>> parameters_of(const json& object) {
    if (!object.is_object()) return std::nullopt;
    std::map<std::string, int> parameters;
    for (const auto& [key, value] : object.items()) {
        const std::optional<int> number = int_value(value);
        if (!number) return std::nullopt;
        parameters[key] = *number;
    }
    return parameters;
}

// No event is nearly this long; a longer line is passed over without being held in memory.
constexpr std::size_t max_line_bytes = 64 * 1024;

// Reads a file line by line in blocks, holding at most max_line_bytes of any line.
class LineReader {
public:
    struct Line {
        std::string text;        // without its line break; empty when too long
        std::uint64_t bytes = 0;  // in the file, the line break included
        bool whole = false;       // ended by a line break, not by the end of the file
        bool too_long = false;
    };

    explicit LineReader(std::istream& in) : in_(in), buffer_(64 * 1024) {}

    // The next line, or nothing at the end of the file.
    std::optional<Line> next() {
        // The line is built up across blocks, since a break may lie in a later one. At the end of
        // the file, bytes above zero means a last line without its break: "abc\nde" gives a whole
        // line of 4 bytes, then one of 2 bytes that is not whole, then nothing.
        Line line;
        while (true) {
            if (at_ == size_ && !fill()) return line.bytes > 0 ? std::optional<Line>(std::move(line)) : std::nullopt;
            const char* start = buffer_.data() + at_;
            const auto* found = static_cast<const char*>(std::memchr(start, '\n', size_ - at_));
            const std::size_t length = found ? static_cast<std::size_t>(found - start) : size_ - at_;
            take(line, start, length);
            at_ += length;
            if (found) {
                ++at_;
                ++line.bytes;
                line.whole = true;
                return line;
            }
        }
    }

private:
    static void take(Line& line, const char* text, std::size_t length) {
        // Counted before the length is looked at, so that an overlong line still moves the offset
        // by its full size.
        line.bytes += length;
        if (line.too_long) return;
        if (line.text.size() + length > max_line_bytes) {
            line.too_long = true;
            // The swap gives the memory back at once, which clear() need not do.
            std::string().swap(line.text);
            return;
        }
        line.text.append(text, length);
    }

    // Called only when the block is used up, as it overwrites the buffer. The last block is
    // usually short and leaves the stream in a failed state, so gcount, not the stream's state,
    // tells whether there is anything to use.
    bool fill() {
        in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        size_ = static_cast<std::size_t>(in_.gcount());
        at_ = 0;
        return size_ > 0;
    }

    std::istream& in_;
    std::vector<char> buffer_;
    std::size_t at_ = 0;
    std::size_t size_ = 0;
};

// Where a skipped line was: its line number when the log is read from its start, else its byte.
std::string place(std::uint64_t read_from, std::uint64_t line_number, std::uint64_t line_offset) {
    const std::string file(event_log_file_name);
    if (read_from == 0) return file + " line " + std::to_string(line_number);
    return file + " at byte " + std::to_string(line_offset);
}

}  // namespace

std::filesystem::path event_log_file_in(const std::filesystem::path& data_dir) {
    return data_dir / event_log_file_name;
}

std::string utc_time_text(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    const auto millis = duration_cast<milliseconds>(when.time_since_epoch()).count();
    // Whole seconds rounded down, so times before 1970 keep a positive millisecond part.
    const long long seconds = millis >= 0 ? millis / 1000 : -((-millis + 999) / 1000);
    // For -1 ms the seconds come to -1 and the rest to 999, which gives 1969-12-31T23:59:59.999Z.
    const auto rest = static_cast<int>(millis - seconds * 1000);
    const std::time_t as_time = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&as_time, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, rest);
    return text;
}

std::string event_line(const AnalyticsEvent& event) {
    // In reading order: when, what, with which values.
    nlohmann::ordered_json line;
    line["time"] = event.time;
    line["name"] = event.name;
    line["parameters"] = event.parameters;
    // An indent of -1 keeps the object on one line, and line breaks inside a name are escaped, so
    // an event can never spread over two lines of the log.
    return line.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<AnalyticsEvent> parse_event_line(std::string_view line) {
    // With exceptions off, bad JSON gives a discarded value; that is not an object, so the next
    // test refuses it.
    const json parsed = json::parse(line, nullptr, false);
    if (!parsed.is_object()) return std::nullopt;
    const auto time = parsed.find("time");
    const auto name = parsed.find("name");
    const auto parameters = parsed.find("parameters");
    if (time == parsed.end() || !time->is_string() || name == parsed.end() || !name->is_string() ||
        parameters == parsed.end()) {
        return std::nullopt;
    }
    std::optional<std::map<std::string, int>> values = parameters_of(*parameters);
    if (!values) return std::nullopt;
    return AnalyticsEvent{time->get<std::string>(), name->get<std::string>(), std::move(*values)};
}

// `offset` must be the start of a line, such as an end_offset from an earlier read; from the
// middle of a line, the remainder would be reported as damaged.
EventLogRead read_event_log(const std::filesystem::path& file, std::uint64_t offset, std::size_t max_events) {
    EventLogRead read;
    read.end_offset = offset;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::error_code error;
        if (std::filesystem::exists(file, error)) read.problems.push_back(file.string() + " cannot be read");
        return read;
    }
    in.seekg(static_cast<std::streamoff>(offset));
    if (!in) return read;
    LineReader lines(in);
    std::uint64_t line_number = 0;
    // The limit counts events only; empty and skipped lines do not use it up. When it is reached,
    // end_offset stands just past the last event, ready for the next read.
    while (read.events.size() < max_events) {
        const std::optional<LineReader::Line> line = lines.next();
        if (!line) break;
        ++line_number;
        const std::uint64_t line_offset = read.end_offset;
        read.end_offset += line->bytes;
        if (line->bytes == (line->whole ? 1u : 0u)) continue;  // an empty line
        std::optional<AnalyticsEvent> event;
        // A last line without its break is still kept as an event when it parses; it is called
        // torn only when it does not.
        if (!line->too_long) event = parse_event_line(line->text);
        if (event) {
            read.events.push_back({std::move(*event), read.end_offset});
            continue;
        }
        const char* what = line->too_long ? " is too long for an event and was skipped"
                           : line->whole  ? " is damaged and was skipped"
                                          : " is torn (the game stopped while writing it) and was skipped";
        read.problems.push_back(place(offset, line_number, line_offset) + what);
    }
    return read;
}

}  // namespace bc
