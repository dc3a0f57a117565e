/*
 * Checks the built-in window icon by its pixels: size, shared storage, rounded corners, colour
 * gradient and the position of the lettering.
 */
#include "context/config/window_icon.hpp"

#include <gtest/gtest.h>

namespace vyr::context {
namespace {

TEST(DefaultWindowIcon, IsA32By32RoundedSquareInStaticPixels) {
  const IconImage icon = default_window_icon();
  EXPECT_EQ(icon.width, 32u);
  EXPECT_EQ(icon.height, 32u);
  // 32 by 32 pixels of four bytes each.
  ASSERT_EQ(icon.rgba.size(), 4096u);
  EXPECT_EQ(default_window_icon().rgba.data(), icon.rgba.data()) << "pixels are not copied";
  EXPECT_FALSE(icon.owner);

  int transparent = 0, partial = 0, opaque = 0;
  // Starts at the alpha byte of the first pixel and steps by whole pixels. The three counts below
  // add up to all 1024 pixels.
  for (std::size_t i = 3; i < icon.rgba.size(); i += 4) {
    const auto alpha = icon.rgba[i];
    (alpha == 0 ? transparent : alpha == 255 ? opaque : partial)++;
  }
  EXPECT_EQ(transparent, 16);
  EXPECT_EQ(partial, 76);
  EXPECT_EQ(opaque, 932);

  // Rows are stored one after another, so pixel (4, 4) starts at byte (4 * 32 + 4) * 4 = 528.
  auto pixel = [&](int x, int y) { return &icon.rgba[static_cast<std::size_t>((y * 32 + x) * 4)]; };
  // Blue towards the top left, violet towards the bottom right, white letters in the middle.
  EXPECT_LT(pixel(4, 4)[0], pixel(27, 27)[0]);
  EXPECT_GT(pixel(4, 4)[1], pixel(27, 27)[1]);
  EXPECT_LT(pixel(4, 4)[2], pixel(27, 27)[2]);
  int white = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const auto* p = pixel(x, y);
      if (p[0] == 255 && p[1] == 255 && p[2] == 255) {
        ++white;
        // Pure white may occur only inside this box of 18 columns by 8 rows.
        EXPECT_TRUE(y >= 12 && y <= 19 && x >= 7 && x <= 24) << x << "," << y;
      }
    }
  }
  EXPECT_GT(white, 40);
}

}  // namespace
}  // namespace vyr::context
