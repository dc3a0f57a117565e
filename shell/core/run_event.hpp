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
// The window's page ended without being asked to (its web process crashed, ran out of memory
// or was killed). The shell has loaded the page afresh: what it held is gone.
struct WindowPageLost {};

using WindowEventKind = std::variant<WindowFocused, WindowCloseRequested, WindowDestroyed, WindowMoved,
                                     WindowResized, WindowPageLost>;

struct WindowEvent {
  std::string label;
  WindowEventKind kind;
};

using RunEvent = std::variant<ReadyEvent, ExitRequestedEvent, ExitEvent, WindowEvent>;

}  // namespace vyr::shell
