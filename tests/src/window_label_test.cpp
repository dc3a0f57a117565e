#include "lib/window_label.hpp"

#include <gtest/gtest.h>

namespace vyr::app {
namespace {

TEST(WindowLabel, FormatsTheCounterAsSixteenLowerCaseHexDigitsAfterWindowW) {
  const struct {
    std::uint64_t value;
    const char* label;
  } cases[] = {
      {0, "window-w0000000000000000"},
      {10, "window-w000000000000000a"},
      {16, "window-w0000000000000010"},
      {0xffffffffffffffffull, "window-wffffffffffffffff"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_window_label(c.value), c.label) << c.value;
    EXPECT_EQ(format_window_label(c.value).size(), 24u);
  }
}

TEST(WindowLabel, NextLabelStartsAtZeroAndNeverRepeats) {
  // Each test binary runs this test in a fresh process, so the counter starts at 0 here.
  EXPECT_EQ(next_window_label(), "window-w0000000000000000");
  EXPECT_EQ(next_window_label(), "window-w0000000000000001");
  EXPECT_EQ(next_window_label(), "window-w0000000000000002");
}

}  // namespace
}  // namespace vyr::app
