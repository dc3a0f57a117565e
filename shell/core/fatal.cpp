#include "shell/core/fatal.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vyr::shell {

std::string format_fatal(std::string_view message, const std::source_location& where) {
  return std::string(where.file_name()) + ":" + std::to_string(where.line()) + ":" +
         std::to_string(where.column()) + ": " + std::string(message);
}

void fatal(std::string_view message, std::source_location where) {
  const std::string text = "fatal error: " + format_fatal(message, where) + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
  // No unwinding and no atexit handlers: the invariant that failed may be theirs.
  std::_Exit(kFatalExitCode);
}

}  // namespace vyr::shell
