#pragma once
// Run events, delivered on the main thread: first to the plugins, then to the program's
// run-event callback.
#include <string>
#include <variant>

#include "shell/core/geometry.hpp"

namespace vyr::shell {

struct ReadyEvent {};
struct ExitRequestedEvent {
  int code = 0;
};
struct ExitEvent {
  int code = 0;
};

struct WindowFocused {
  bool focused = false;
};
struct WindowCloseRequested {};
struct WindowDestroyed {};
struct WindowMoved {
  PhysicalPosition position;
};
struct WindowResized {
  PhysicalSize size;
};

using WindowEventKind =
    std::variant<WindowFocused, WindowCloseRequested, WindowDestroyed, WindowMoved, WindowResized>;

struct WindowEvent {
  std::string label;
  WindowEventKind kind;
};

using RunEvent = std::variant<ReadyEvent, ExitRequestedEvent, ExitEvent, WindowEvent>;

}  // namespace vyr::shell
