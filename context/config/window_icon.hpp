#pragma once
// The default window icon: 32 x 32 straight-alpha RGBA pixels in read-only data.
#include <cstdint>
#include <memory>
#include <span>

namespace vyr::context {

struct IconImage {
  std::span<const std::uint8_t> rgba;  // rows top to bottom, 4 bytes per pixel
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::shared_ptr<const void> owner;   // keeps owned pixels alive; empty for static pixels
};

// Refers to the static pixels; nothing is copied.
IconImage default_window_icon();

}  // namespace vyr::context
