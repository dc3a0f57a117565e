#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vyr::app {

// The process's command line as the kernel keeps it (/proc/self/cmdline), the program first.
// Arguments that are not UTF-8 carry U+FFFD in place of their stray bytes.
std::vector<std::string> process_arguments();

// Splits a NUL-separated argument block, as /proc/<pid>/cmdline holds it.
std::vector<std::string> split_argument_block(std::string_view block);

// True when the arguments after the program name hold "--automation".
bool automation_requested(const std::vector<std::string>& args);

}  // namespace vyr::app
