#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/options.h"

namespace bc::test {

// A command line as a program's argv: the program name "brindlecrest", then the arguments.
// The pointers point into the object's own strings, so it stays where it was made.
class Argv {
public:
    explicit Argv(std::vector<std::string> args);
    Argv(const Argv&) = delete;
    Argv& operator=(const Argv&) = delete;

    int argc() const { return static_cast<int>(pointers_.size()); }
    const char* const* argv() const { return pointers_.data(); }

private:
    std::vector<std::string> args_;
    std::vector<const char*> pointers_;
};

struct ProgramRun {
    int status = 0;
    std::string out;
    std::string err;
};

// Runs the program with these arguments after its name, keeping what it printed.
ProgramRun run_program_with(std::vector<std::string> args);

struct ParsedOptions {
    std::optional<int> code;  // set when parsing ends the program (help, an error)
    Options options;
    std::string err;
};

// Reads the command line as the program does, without running anything.
ParsedOptions parse_with(std::vector<std::string> args);

}  // namespace bc::test
