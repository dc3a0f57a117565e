#pragma once
// The process's own command line as the kernel keeps it (/proc/self/cmdline): NUL-separated,
// the program first, each argument's bytes as they are.
#include <string>
#include <string_view>
#include <vector>

namespace vyr::shell {

std::vector<std::string> own_command_line();

// A NUL-separated argument block split into its arguments (an empty one kept as such).
std::vector<std::string> split_command_line(std::string_view block);

}  // namespace vyr::shell
