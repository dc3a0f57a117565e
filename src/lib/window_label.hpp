#pragma once

#include <cstdint>
#include <string>

namespace vyr::app {

// "window-w" followed by `value` as sixteen lower-case hex digits.
std::string format_window_label(std::uint64_t value);

// Takes the next value of the process-wide window counter (one atomic fetch-and-add, starting
// at 0) and returns its label; labels never repeat within a run.
std::string next_window_label();

}  // namespace vyr::app
