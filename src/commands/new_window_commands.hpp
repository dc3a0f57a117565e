#pragma once
// The asynchronous commands that open a further editor window at a screen position. Both hand
// the call to a worker task and return at once; the task answers it.
#include "shell/core/app_handle.hpp"
#include "shell/core/invocation.hpp"

namespace vyr::app {

// `x`, `y`: the new window's outer top-left corner in physical pixels.
void open_new_window(shell::AppHandle& app, const shell::Invocation& call);

// `path`, `x`, `y`: as above, and the new window finds `path` through `get_pending_file`.
void open_file_in_new_window(shell::AppHandle& app, const shell::Invocation& call);

}  // namespace vyr::app
