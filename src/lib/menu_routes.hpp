#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vyr::app {

// What a click on one of the program's own menu items does to the target window.
struct MenuRoute {
  enum class Kind { emit_event, request_close };
  Kind kind;
  std::string_view event;  // for emit_event
};

// The route for a menu item id (exact comparison); nothing for ids the program does not own.
std::optional<MenuRoute> menu_route_for(std::string_view id);

}  // namespace vyr::app
