#pragma once

#include <filesystem>
#include <ostream>

namespace bc {

// `brindlecrest events`: prints the analytics events recorded in `data_dir`, oldest first, one
// a line as "TIME  NAME  parameter=value, ...". Lines of the file that hold no event are
// skipped and named on `err`. Returns 0, also when nothing has been recorded.
int events_command(const std::filesystem::path& data_dir, std::ostream& out, std::ostream& err);

}  // namespace bc
