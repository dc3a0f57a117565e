#pragma once
// The synchronous commands that hand documents to windows; they answer before returning.
#include "shell/core/app_handle.hpp"
#include "shell/core/invocation.hpp"

namespace vyr::app {

// The path waiting for the calling window (removed, so handed out once), or null.
void get_pending_file(shell::AppHandle& app, const shell::Invocation& call);

// Records the calling window's document (`path` a string), or forgets it (`path` null/missing).
void set_window_file(shell::AppHandle& app, const shell::Invocation& call);

// The process's command-line arguments, the program first.
void get_startup_args(shell::AppHandle& app, const shell::Invocation& call);

}  // namespace vyr::app
