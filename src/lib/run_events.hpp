#pragma once
#include "shell/core/app_handle.hpp"
#include "shell/core/run_event.hpp"

namespace vyr::app {

// Keeps `LastFocused` on the window that gained the focus last and drops a window's
// `WindowFiles` entry when its close is requested. When a window's page was lost and loaded
// afresh, drops its entry too and tells the user; every other event is ignored.
void handle_run_event(shell::AppHandle& app, const shell::RunEvent& event);

}  // namespace vyr::app
