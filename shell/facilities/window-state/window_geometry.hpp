#pragma once
// What the window-state file keeps per window label, and its JSON form.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/geometry.hpp"

namespace vyr::shell {

struct WindowGeometry {
  int x = 0;  // outer position, physical pixels
  int y = 0;
  int width = 0;  // inner size, logical pixels, as windows are created with
  int height = 0;
  bool maximized = false;

  bool operator==(const WindowGeometry&) const = default;
};

using WindowStates = std::map<std::string, WindowGeometry>;

// A file that is missing, unreadable, not JSON or nested far deeper than its own form gives no
// states; an entry with missing or wrong-typed fields, or a size that is not positive, is
// skipped alone.
WindowStates parse_window_states(std::string_view text);
std::string serialize_window_states(const WindowStates& states);

// The geometry made to fit one screen's work area: the area holding its top-left corner (else
// the one it overlaps most, else the primary, the first) bounds its size, then its position.
// `scale` turns the logical size into physical pixels. Without areas it stays as it is.
WindowGeometry fit_to_screens(const WindowGeometry& geometry, double scale,
                              const std::vector<PhysicalRect>& areas);

}  // namespace vyr::shell
