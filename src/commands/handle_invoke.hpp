#pragma once
#include "shell/core/app_handle.hpp"
#include "shell/core/invocation.hpp"

namespace vyr::app {

// The dispatcher of the program's own bridge commands (names without "plugin:"). Returns false
// for a name that is none of them, compared exactly; the shell then answers "not found".
bool handle_invoke(shell::AppHandle& app, const shell::Invocation& call);

}  // namespace vyr::app
