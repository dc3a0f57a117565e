#pragma once
// Broken invariants end the process: the message names the source location that raised it and
// the exit status is 101.
#include <source_location>
#include <string>
#include <string_view>

namespace vyr::shell {

inline constexpr int kFatalExitCode = 101;

[[noreturn]] void fatal(std::string_view message,
                        std::source_location where = std::source_location::current());

// The text `fatal` writes, without the exit: "<file>:<line>:<column>: <message>".
std::string format_fatal(std::string_view message, const std::source_location& where);

}  // namespace vyr::shell
