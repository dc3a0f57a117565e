/*
 * Answers the synchronous commands that tie documents to windows. The first two identify the
 * window by the calling page's label, then work on a shared state; an early return follows a
 * rejection already sent, so the call is not answered twice.
 */
#include "window_file_commands.hpp"

#include "calling_window.hpp"
#include "lib/app_states.hpp"
#include "lib/startup_args.hpp"
#include "shell/core/command_args.hpp"

namespace vyr::app {

void get_pending_file(shell::AppHandle& app, const shell::Invocation& call) {
  const auto label = calling_window(call);
  if (!label) return;
  auto* pending = app.get_state<PendingFiles>();
  if (pending == nullptr) {
    call.reject(shell::unregistered_state_text(call.command(), "PendingFiles"));
    return;
  }
  const auto path = pending->take(*label);
  // take() has already removed the path, so a second call gets null unless another was stored.
  call.resolve(path ? shell::Json(*path) : shell::Json(nullptr));
}

void set_window_file(shell::AppHandle& app, const shell::Invocation& call) {
  const auto label = calling_window(call);
  if (!label) return;
  auto* files = app.get_state<WindowFiles>();
  if (files == nullptr) {
    call.reject(shell::unregistered_state_text(call.command(), "WindowFiles"));
    return;
  }
  auto path = shell::optional_string(call, "path");
  if (!path) {
    call.reject(path.error());
    return;
  }
  // An empty string is still a present value and is recorded as the path.
  if (path.value()) {
    files->insert(*label, *path.value());
  } else {
    files->remove(*label);
  }
  call.resolve(nullptr);
}

void get_startup_args(shell::AppHandle&, const shell::Invocation& call) {
  call.resolve(shell::Json(process_arguments()));
}

}  // namespace vyr::app
