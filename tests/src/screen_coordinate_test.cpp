/*
 * Checks the conversion of a double to a 32-bit screen coordinate: fractions are cut toward zero,
 * values out of range and infinity stop at the nearest limit, and NaN becomes 0.
 */
#include "lib/screen_coordinate.hpp"

#include <gtest/gtest.h>

namespace vyr::app {
namespace {

TEST(ScreenCoordinate, TruncatesTowardZeroAndSaturates) {
  const struct {
    double in;
    std::int32_t out;
  } cases[] = {
      {12.9, 12},          {-12.9, -12},         {1e12, 2147483647},
      {-1e12, -2147483647 - 1}, {2147483647.5, 2147483647}, {0.0, 0},
      {std::numeric_limits<double>::infinity(), 2147483647},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(to_screen_coordinate(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace vyr::app
