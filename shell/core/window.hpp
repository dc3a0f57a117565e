#pragma once
// A top-level window with its web view. Every call may be made from any thread: off the main
// thread the backend runs it on the main loop and waits for it. Calls on a window that has
// been closed fail with "window not found".
#include <optional>
#include <string>
#include <vector>

#include "shell/core/geometry.hpp"
#include "shell/core/result.hpp"

namespace vyr::shell {

struct WindowOptions {
  std::string label;
  // The app path the web view loads ("index.html", "/"), served by the asset scheme.
  std::string url = "index.html";
  std::string title;
  LogicalSize inner_size{800, 600};
  std::optional<LogicalSize> min_inner_size;
  std::optional<PhysicalPosition> position;  // none: where the window manager puts it
  bool center = false;
  bool resizable = true;
  bool visible = true;
  bool focus = true;
};

class Window {
 public:
  virtual ~Window() = default;

  virtual const std::string& label() const = 0;

  virtual Result<std::string> title() const = 0;
  virtual Result<void> set_title(const std::string& title) = 0;

  // Outer top-left corner and sizes, in physical pixels.
  virtual Result<PhysicalPosition> outer_position() const = 0;
  virtual Result<PhysicalPosition> inner_position() const = 0;
  virtual Result<PhysicalSize> outer_size() const = 0;
  virtual Result<PhysicalSize> inner_size() const = 0;
  virtual Result<double> scale_factor() const = 0;
  // The work area (the screen less panels and docks) of every monitor the window can be shown
  // on, physical pixels, the primary monitor first.
  virtual Result<std::vector<PhysicalRect>> work_areas() const = 0;
  virtual Result<void> set_outer_position(PhysicalPosition position) = 0;
  virtual Result<void> set_inner_size(LogicalSize size) = 0;

  virtual Result<bool> is_focused() const = 0;
  virtual Result<bool> is_maximized() const = 0;
  virtual Result<bool> is_minimized() const = 0;
  virtual Result<bool> is_fullscreen() const = 0;
  virtual Result<bool> is_visible() const = 0;
  virtual Result<bool> is_resizable() const = 0;
  virtual Result<bool> is_decorated() const = 0;

  virtual Result<void> maximize() = 0;
  virtual Result<void> unmaximize() = 0;
  virtual Result<void> minimize() = 0;
  virtual Result<void> show() = 0;
  virtual Result<void> set_focus() = 0;

  // The same request as the title bar's close button: raises the close-requested run event,
  // then lets the page's before-unload guard decide, so a dirty document is not lost unasked.
  virtual Result<void> request_close() = 0;
  // Closes without asking the page.
  virtual Result<void> destroy() = 0;

  virtual bool is_closed() const = 0;
};

}  // namespace vyr::shell
