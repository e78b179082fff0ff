/*
 * Turns a list of arguments into an argv and runs the program or its option parser on it, with
 * string streams collecting what they print.
 */
#include "run_program_helper.h"

#include <sstream>
#include <utility>

#include "app/program.h"

namespace bc::test {

Argv::Argv(std::vector<std::string> args) : args_(std::move(args)) {
    args_.insert(args_.begin(), "brindlecrest");
    // The pointers come last: inserting the name moves the strings, which would leave earlier ones
    // dangling.
    for (const auto& a : args_) pointers_.push_back(a.c_str());
}

ProgramRun run_program_with(std::vector<std::string> args) {
    const Argv command(std::move(args));
    std::ostringstream out;
    std::ostringstream err;
    const int status = run_program(command.argc(), command.argv(), out, err);
    return {status, out.str(), err.str()};
}

ParsedOptions parse_with(std::vector<std::string> args) {
    const Argv command(std::move(args));
    ParsedOptions parsed;
    std::ostringstream out;
    std::ostringstream err;
    parsed.code = parse_options(command.argc(), command.argv(), parsed.options, out, err);
    parsed.err = err.str();
    return parsed;
}

}  // namespace bc::test
