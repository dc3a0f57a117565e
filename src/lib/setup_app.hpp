#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/core/app_handle.hpp"
#include "shell/core/plugin.hpp"
#include "shell/core/result.hpp"

namespace vyr::app {

// What the setup hook takes from outside itself; the program's defaults are the real
// facilities, tests put stand-ins in.
struct SetupServices {
  // The window-state, updater and process facilities, in this order.
  std::function<std::vector<std::unique_ptr<shell::Plugin>>()> later_facilities;
  // The links the program was started with, as the deep-link facility reports them.
  std::function<std::optional<std::vector<std::string>>(shell::AppHandle&)> startup_links;
  // The body of the start-up update task, run on a worker thread.
  std::function<void(shell::AppHandle)> startup_update_task;
};

SetupServices default_setup_services();

// The setup hook: later facilities, the four app-wide states, the start-up document, the
// start-up update task, the native menu. Stops at the first error and returns it.
shell::Result<void> setup_app_with(shell::AppHandle& app, const SetupServices& services);
shell::Result<void> setup_app(shell::AppHandle& app);

// Registers PendingUpdate, PendingFiles, LastFocused ("main") and WindowFiles, in this order.
void register_app_states(shell::AppHandle& app);

}  // namespace vyr::app
