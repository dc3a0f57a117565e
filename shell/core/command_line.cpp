/*
 * Cuts the kernel's NUL-separated argument block into strings; a block that cannot be read gives
 * an empty list.
 */
#include "shell/core/command_line.hpp"

#include <fstream>
#include <iterator>

namespace vyr::shell {

std::vector<std::string> own_command_line() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  const std::string block{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  return split_command_line(block);
}

std::vector<std::string> split_command_line(std::string_view block) {
  std::vector<std::string> args;
  while (!block.empty()) {
    const auto end = block.find('\0');
    args.emplace_back(block.substr(0, end));
    if (end == std::string_view::npos) break;
    // The NUL ends an argument: "a\0\0b\0" gives "a", "" and "b", with no empty fourth.
    block.remove_prefix(end + 1);
  }
  return args;
}

}  // namespace vyr::shell
