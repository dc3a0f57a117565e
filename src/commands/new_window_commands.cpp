#include "new_window_commands.hpp"

#include <optional>

#include "lib/app_states.hpp"
#include "lib/editor_window.hpp"
#include "lib/window_label.hpp"
#include "shell/core/command_args.hpp"

namespace vyr::app {

namespace {

// Reads `x` then `y`; rejects the call at the first that cannot be read.
std::optional<shell::PhysicalPosition> read_position(const shell::Invocation& call) {
  auto x = shell::required_number(call, "x");
  if (!x) {
    call.reject(x.error());
    return std::nullopt;
  }
  auto y = shell::required_number(call, "y");
  if (!y) {
    call.reject(y.error());
    return std::nullopt;
  }
  return shell::PhysicalPosition{shell::saturate_to_i32(x.value()),
                                 shell::saturate_to_i32(y.value())};
}

// Creates the window and moves it; the move's outcome does not matter to the caller.
void open_window_at(const shell::AppHandle& app, const shell::Invocation& call,
                    const std::string& label, shell::PhysicalPosition position) {
  auto window = build_editor_window(app, label);
  if (!window) {
    call.reject(window.error());
    return;
  }
  (void)window.value()->set_outer_position(position);
  call.resolve(nullptr);
}

}  // namespace

void open_new_window(shell::AppHandle& app, const shell::Invocation& call) {
  app.spawn_task([app, call] {
    const auto position = read_position(call);
    if (!position) return;
    open_window_at(app, call, next_window_label(), *position);
  });
}

void open_file_in_new_window(shell::AppHandle& app, const shell::Invocation& call) {
  app.spawn_task([app, call] {
    auto* pending = app.get_state<PendingFiles>();
    if (pending == nullptr) {
      call.reject(shell::unregistered_state_text(call.command(), "PendingFiles"));
      return;
    }
    auto path = shell::required_string(call, "path");
    if (!path) {
      call.reject(path.error());
      return;
    }
    const auto position = read_position(call);
    if (!position) return;
    const auto label = next_window_label();
    // Stored before the window exists, so its page finds the path at its first call.
    pending->insert(label, path.value());
    open_window_at(app, call, label, *position);
  });
}

}  // namespace vyr::app
