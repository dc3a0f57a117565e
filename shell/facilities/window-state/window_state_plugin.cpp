/*
 * Remembers where windows were and puts them back when they are created. Restoring reads a shared
 * map of states by label, fits the entry to the current screens and applies it; capturing goes the
 * other way, and save writes the map to the file. The map is guarded by a mutex that is held only
 * for map access, not during window calls or disk writes. Close requests, exit requests and a page
 * command trigger capture and save.
 */
#include "window_state_plugin.hpp"

#include <cmath>
#include <cstdlib>

#include "shell/core/app_handle.hpp"
#include "shell/core/command_args.hpp"
#include "window_state_file.hpp"

namespace vyr::shell {
namespace {

std::optional<std::string> process_environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// Converts physical to logical pixels, rounded to the nearest: 1201 at scale 1.5 gives 801. A
// scale that is not positive counts as 1, the same rule as in fit_to_screens.
int logical(std::uint32_t physical, double scale) {
  return static_cast<int>(std::lround(static_cast<double>(physical) / (scale > 0 ? scale : 1.0)));
}

}  // namespace

// Chooses what to remember. A minimised window, or one whose state cannot be read, keeps its
// previous entry, which may be none.
std::optional<WindowGeometry> geometry_to_keep(Window& window, const std::optional<WindowGeometry>& previous) {
  auto maximized = window.is_maximized();
  auto minimized = window.is_minimized();
  if (!maximized || !minimized || minimized.value()) return previous;
  // A maximised window reports its enlarged size, so the earlier normal geometry is kept and only
  // the flag is set. Without an earlier entry the current values are recorded.
  if (maximized.value() && previous) {
    WindowGeometry kept = *previous;
    kept.maximized = true;
    return kept;
  }
  auto position = window.outer_position();
  auto size = window.inner_size();
  auto scale = window.scale_factor();
  if (!position || !size || !scale) return previous;
  WindowGeometry geometry{position.value().x, position.value().y, logical(size.value().width, scale.value()),
                          logical(size.value().height, scale.value()), maximized.value()};
  if (geometry.width <= 0 || geometry.height <= 0) return previous;
  return geometry;
}

WindowGeometry showable_geometry(Window& window, const WindowGeometry& geometry) {
  auto areas = window.work_areas();
  auto scale = window.scale_factor();
  if (!areas || !scale) return geometry;
  return fit_to_screens(geometry, scale.value(), areas.value());
}

// Results are ignored, so a refused step does not stop the next. Maximising comes last, after the
// normal size and position have been requested.
void apply_geometry(Window& window, const WindowGeometry& geometry) {
  (void)window.set_inner_size(LogicalSize{static_cast<double>(geometry.width), static_cast<double>(geometry.height)});
  (void)window.set_outer_position(PhysicalPosition{geometry.x, geometry.y});
  if (geometry.maximized) (void)window.maximize();
}

WindowStatePlugin::WindowStatePlugin(std::optional<std::filesystem::path> file) : file_(std::move(file)) {}

Result<void> WindowStatePlugin::setup(AppHandle& app) {
  // A path given to the constructor wins. If none can be found, set-up still succeeds and states
  // live in memory only, until save reports the problem.
  if (!file_) file_ = window_state_file_path(app.config().identifier, process_environment);
  if (file_) {
    std::lock_guard lock(mutex_);
    states_ = load_window_states(*file_);
  }
  return {};
}

void WindowStatePlugin::restore(AppHandle& app, const std::string& label) {
  std::optional<WindowGeometry> saved;
  {
    std::lock_guard lock(mutex_);
    auto it = states_.find(label);
    if (it != states_.end()) saved = it->second;
  }
  auto window = app.get_window(label);
  // A window without a saved entry is left as it was created.
  if (!saved || !window) return;
  // A size no screen can show (a web view of 40000 x 40000 pixels dies) is cut, and the cut
  // one is what is kept from now on.
  const WindowGeometry shown = showable_geometry(*window, *saved);
  if (shown != *saved) {
    std::lock_guard lock(mutex_);
    states_[label] = shown;
  }
  apply_geometry(*window, shown);
}

// Records the window's current geometry in memory only. False means nothing was recorded: the
// window is gone or closed, or has no usable geometry yet. True does not imply that the values
// differ from before.
bool WindowStatePlugin::capture(AppHandle& app, const std::string& label) {
  auto window = app.get_window(label);
  if (!window || window->is_closed()) return false;
  std::optional<WindowGeometry> previous;
  {
    std::lock_guard lock(mutex_);
    auto it = states_.find(label);
    if (it != states_.end()) previous = it->second;
  }
  auto kept = geometry_to_keep(*window, previous);
  if (!kept) return false;
  const WindowGeometry shown = showable_geometry(*window, *kept);
  std::lock_guard lock(mutex_);
  states_[label] = shown;
  return true;
}

Result<void> WindowStatePlugin::save() {
  if (!file_) return make_error("the window-state file has no place: neither XDG_CONFIG_HOME nor HOME is set");
  WindowStates snapshot;
  {
    std::lock_guard lock(mutex_);
    // Copying under the lock keeps the slow file write outside it. The copy also holds entries of
    // windows that are not open now, so their places are not lost.
    snapshot = states_;
  }
  if (auto error = store_window_states(*file_, snapshot)) return make_error(*error);
  return {};
}

void WindowStatePlugin::on_window_created(AppHandle& app, const std::string& label) { restore(app, label); }

void WindowStatePlugin::on_run_event(AppHandle& app, const RunEvent& event) {
  if (const auto* window_event = std::get_if<WindowEvent>(&event)) {
    // The geometry is taken at the request, because capture refuses a window that is already
    // closed.
    if (std::holds_alternative<WindowCloseRequested>(window_event->kind) && capture(app, window_event->label)) {
      (void)save();
    }
    return;
  }
  if (std::holds_alternative<ReadyEvent>(event)) {
    // The windows that existed before the loop was ready get their menu bar during the setup
    // hook, and the shell fits the window around it from the size it had; putting the saved
    // state on again afterwards keeps the restored size.
    for (const std::string& label : app.window_labels()) restore(app, label);
    return;
  }
  if (std::holds_alternative<ExitRequestedEvent>(event)) {
    bool changed = false;
    // capture stands on the left so that it runs for every window; with changed first, the short
    // circuit would skip all windows after the first success.
    for (const std::string& label : app.window_labels()) changed = capture(app, label) || changed;
    if (changed) (void)save();
  }
}

// True means the call was answered, whether resolved or rejected; false leaves an unknown command
// unanswered.
bool WindowStatePlugin::handle_command(AppHandle& app, const std::string& command, const Invocation& call) {
  if (command == "filename") {
    call.resolve(Json(kWindowStateFileName));
    return true;
  }
  if (command == "save_window_state") {
    // The result is not needed here: save runs even if no window could be captured, and writes the
    // states already held.
    for (const std::string& label : app.window_labels()) capture(app, label);
    auto saved = save();
    if (saved) call.resolve(Json());
    else call.reject(saved.error());
    return true;
  }
  if (command == "restore_state") {
    auto label = required_string(call, "label");
    if (!label) {
      call.reject(label.error());
      return true;
    }
    // restore ignores an unknown window silently, so the page gets its error from this check.
    if (!app.get_window(label.value())) {
      call.reject("window not found");
      return true;
    }
    restore(app, label.value());
    call.resolve(Json());
    return true;
  }
  return false;
}

std::unique_ptr<Plugin> make_window_state_plugin() { return std::make_unique<WindowStatePlugin>(); }

}  // namespace vyr::shell
