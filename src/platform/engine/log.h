#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bc {

// The debug log: a sink of plain lines. Tests read what was logged; the program echoes
// lines to stderr only when asked.
class Log {
public:
    void write(std::string line);
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    int count(std::string_view text) const;
    void clear() { lines_.clear(); }
    void set_echo(bool echo) { echo_ = echo; }

private:
    std::vector<std::string> lines_;
    bool echo_ = false;
};

}  // namespace bc
