/*
 * Draws the 32 by 32 RGBA window icon at compile time: a rounded square with a diagonal colour
 * gradient and white letters. draw_icon visits each pixel, folds it onto the top-left corner to
 * get the alpha, and picks white or the gradient for the colour. The finished array is a constant,
 * so asking for the icon draws nothing.
 */
#include "context/config/window_icon.hpp"

#include <array>
#include <cstddef>

namespace vyr::context {
namespace {

constexpr std::uint32_t icon_size = 32;

// Alpha of the top-left corner of the rounded square; the other corners mirror it. Pixels not
// listed are opaque.
constexpr std::uint8_t corner_alpha(std::uint32_t row, std::uint32_t col) {
  // The corner is symmetric about its diagonal, so only the half with col >= row is tabled: (5, 0)
  // is looked up as (0, 5) and gives 180.
  if (row > col) return corner_alpha(col, row);
  constexpr std::uint8_t row0[8] = {0, 0, 12, 70, 130, 180, 220, 246};
  constexpr std::uint8_t row1[5] = {0, 0, 90, 200, 250};
  if (row == 0 && col < 8) return row0[col];
  if (row == 1 && col < 5) return row1[col];
  if (row == 2 && col == 2) return 215;
  return 255;
}

// "VYR" in white capitals, rows 12 to 19, columns 7 to 24.
constexpr const char* glyph_rows[8] = {
    "X...X.X...X.XXXXX.",
    "X...X.X...X.X....X",
    "X...X..X.X..X....X",
    "X...X...X...XXXXX.",
    ".X.X....X...X..X..",
    ".X.X....X...X...X.",
    "..X.....X...X....X",
    "..X.....X...X....X",
};
constexpr std::uint32_t glyph_top = 12;
constexpr std::uint32_t glyph_left = 7;
constexpr std::uint32_t glyph_width = 18;

constexpr bool is_letter(std::uint32_t row, std::uint32_t col) {
  // The range checks come first, since the unsigned subtractions below would wrap for pixels above
  // or left of the letters.
  if (row < glyph_top || row >= glyph_top + 8 || col < glyph_left || col >= glyph_left + glyph_width) {
    return false;
  }
  return glyph_rows[row - glyph_top][col - glyph_left] == 'X';
}

// t is made signed because to - from can be negative. Halfway, at t = 31, red is 86 + 25 * 31 / 62
// = 98 and green is 80 - 19 * 31 / 62 = 71, as the division drops the fraction.
constexpr std::uint8_t lerp(int from, int to, std::uint32_t t) {
  return static_cast<std::uint8_t>(from + (to - from) * static_cast<int>(t) / 62);
}

constexpr std::array<std::uint8_t, icon_size * icon_size * 4> draw_icon() {
  std::array<std::uint8_t, icon_size * icon_size * 4> pixels{};
  for (std::uint32_t y = 0; y < icon_size; ++y) {
    for (std::uint32_t x = 0; x < icon_size; ++x) {
      // Mirrors the lower half onto the upper one: y = 31 becomes 0 and y = 16 becomes 15. The
      // columns are folded the same way.
      const std::uint32_t edge_row = y < 16 ? y : icon_size - 1 - y;
      const std::uint32_t edge_col = x < 16 ? x : icon_size - 1 - x;
      const std::uint8_t alpha = corner_alpha(edge_row, edge_col);
      const std::size_t at = (static_cast<std::size_t>(y) * icon_size + x) * 4;
      const std::uint32_t t = x + y;  // 0 at the top left, 62 at the bottom right
      const bool white = is_letter(y, x);
      pixels[at + 0] = white ? 255 : lerp(86, 111, t);
      pixels[at + 1] = white ? 255 : lerp(80, 61, t);
      pixels[at + 2] = white ? 255 : lerp(191, 235, t);
      pixels[at + 3] = alpha;
    }
  }
  return pixels;
}

constexpr auto icon_pixels = draw_icon();

}  // namespace

IconImage default_window_icon() {
  // The span points at static storage, so it stays valid for the whole run.
  return IconImage{std::span<const std::uint8_t>(icon_pixels), icon_size, icon_size, nullptr};
}

}  // namespace vyr::context
