#pragma once
// The window-state facility: keeps each window's position, size and maximized state by label
// in ".window-state.json" of the application's config folder. A window gets its saved state,
// cut to fit its screens' work areas, when it is created (the shell also reports the windows that exist when the facility is added); a
// window's state is saved when its close is requested, and every open window's on exit.
// Commands: "filename", "save_window_state", "restore_state" (`label`).
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "shell/core/plugin.hpp"
#include "window_geometry.hpp"

namespace vyr::shell {

class Window;

class WindowStatePlugin final : public Plugin {
 public:
  // None: the file of the application's identifier under the XDG config folder.
  explicit WindowStatePlugin(std::optional<std::filesystem::path> file = std::nullopt);

  std::string name() const override { return "window-state"; }
  Result<void> setup(AppHandle& app) override;
  bool handle_command(AppHandle& app, const std::string& command, const Invocation& call) override;
  void on_window_created(AppHandle& app, const std::string& label) override;
  void on_run_event(AppHandle& app, const RunEvent& event) override;

 private:
  void restore(AppHandle& app, const std::string& label);
  // Takes the window's current state into the saved states; false when it has none to give.
  bool capture(AppHandle& app, const std::string& label);
  Result<void> save();

  std::optional<std::filesystem::path> file_;
  std::mutex mutex_;
  WindowStates states_;
};

std::unique_ptr<Plugin> make_window_state_plugin();

// The state to keep for a window: a minimized window changes nothing, a maximized one keeps the
// position and size it had before (its own are the screen's) and is marked maximized.
std::optional<WindowGeometry> geometry_to_keep(Window& window, const std::optional<WindowGeometry>& previous);
// The geometry cut to fit the screens the window can be shown on (unchanged when the window
// cannot tell them).
WindowGeometry showable_geometry(Window& window, const WindowGeometry& geometry);
// Puts a saved state on a window.
void apply_geometry(Window& window, const WindowGeometry& geometry);

}  // namespace vyr::shell
