/*
 * Plain value types for positions and sizes, in which whole physical pixels and fractional logical
 * units are separate types, so one cannot be assigned to the other by mistake.
 */
#pragma once
#include <cstdint>

namespace vyr::shell {

struct PhysicalPosition {
  // Signed, so coordinates can be negative.
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const PhysicalPosition&) const = default;
};

struct PhysicalSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool operator==(const PhysicalSize&) const = default;
};

// A screen area: top-left corner and size, physical pixels.
struct PhysicalRect {
  PhysicalPosition position;
  PhysicalSize size;
  bool operator==(const PhysicalRect&) const = default;
};

struct LogicalSize {
  double width = 0;
  double height = 0;
  bool operator==(const LogicalSize&) const = default;
};

}  // namespace vyr::shell
