/*
 * Maps menu item ids to the effect of a click by scanning a small constant table. The rows name an
 * event to emit, except "file-close", which requests a close and leaves the event empty.
 */
#include "menu_routes.hpp"

#include <array>
#include <utility>

namespace vyr::app {

std::optional<MenuRoute> menu_route_for(std::string_view id) {
  using Kind = MenuRoute::Kind;
  // The row count is part of the type: an extra row does not compile until it is raised, and a
  // count too high adds rows with an empty id.
  static constexpr std::array<std::pair<std::string_view, MenuRoute>, 10> routes{{
      {"file-new", {Kind::emit_event, "menu:file-new"}},
      {"file-open", {Kind::emit_event, "menu:file-open"}},
      {"file-save", {Kind::emit_event, "menu:file-save"}},
      {"file-save-as", {Kind::emit_event, "menu:file-save-as"}},
      {"file-close", {Kind::request_close, {}}},
      {"view-zoom-in", {Kind::emit_event, "menu:zoom-in"}},
      {"view-zoom-out", {Kind::emit_event, "menu:zoom-out"}},
      {"view-fit", {Kind::emit_event, "menu:fit"}},
      {"view-toggle-panel", {Kind::emit_event, "menu:toggle-panel"}},
      {"app-check-updates", {Kind::emit_event, "menu:check-for-updates"}},
  }};
  for (const auto& [route_id, route] : routes) {
    // The event in the copy views a string literal, so it stays valid after the return.
    if (route_id == id) return route;
  }
  return std::nullopt;
}

}  // namespace vyr::app
