/*
 * Makes window labels from a counter shared by all threads.
 */
#include "window_label.hpp"

#include <atomic>
#include <cstdio>

namespace vyr::app {

namespace {
std::atomic<std::uint64_t> window_counter{0};
}

std::string format_window_label(std::uint64_t value) {
  // Sixteen digits and the closing NUL.
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(value));
  return std::string("window-w") + digits;
}

std::string next_window_label() {
  // Relaxed order is enough: the number must be unique, but no other data is published with it.
  return format_window_label(window_counter.fetch_add(1, std::memory_order_relaxed));
}

}  // namespace vyr::app
