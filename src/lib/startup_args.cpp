#include "startup_args.hpp"

#include <algorithm>

#include "shell/core/command_line.hpp"
#include "utf8.hpp"

namespace vyr::app {

namespace {

std::vector<std::string> valid_utf8(std::vector<std::string> args) {
  for (std::string& arg : args) arg = replace_invalid_utf8(arg);
  return args;
}

}  // namespace

std::vector<std::string> process_arguments() { return valid_utf8(shell::own_command_line()); }

std::vector<std::string> split_argument_block(std::string_view block) {
  return valid_utf8(shell::split_command_line(block));
}

bool automation_requested(const std::vector<std::string>& args) {
  // The size test keeps begin() + 1 in range for an empty list.
  return args.size() > 1 && std::find(args.begin() + 1, args.end(), "--automation") != args.end();
}

}  // namespace vyr::app
