#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace vyr::app {

// A JSON number as a physical screen coordinate: the fraction is cut off toward zero and the
// value saturates at the 32-bit limits; NaN becomes 0.
inline std::int32_t to_screen_coordinate(double value) {
  if (std::isnan(value)) return 0;
  constexpr double lowest = std::numeric_limits<std::int32_t>::min();
  constexpr double highest = std::numeric_limits<std::int32_t>::max();
  if (value <= lowest) return std::numeric_limits<std::int32_t>::min();
  if (value >= highest) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::trunc(value));
}

}  // namespace vyr::app
