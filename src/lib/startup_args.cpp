/*
 * Reads the command line, cuts it into valid UTF-8 strings and searches them for the automation
 * flag.
 */
#include "startup_args.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "utf8.hpp"

namespace vyr::app {

std::vector<std::string> process_arguments() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  // A file that cannot be opened reads as an empty block and gives no arguments.
  const std::string block{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  return split_argument_block(block);
}

std::vector<std::string> split_argument_block(std::string_view block) {
  std::vector<std::string> args;
  // "a\0b\0" gives "a" and "b": the closing NUL adds no empty argument.
  while (!block.empty()) {
    const auto end = block.find('\0');
    args.push_back(replace_invalid_utf8(block.substr(0, end)));
    if (end == std::string_view::npos) break;
    block.remove_prefix(end + 1);
  }
  return args;
}

bool automation_requested(const std::vector<std::string>& args) {
  // The size test keeps begin() + 1 in range for an empty list.
  return args.size() > 1 && std::find(args.begin() + 1, args.end(), "--automation") != args.end();
}

}  // namespace vyr::app
