#pragma once
// The two update commands, run as worker tasks; their bodies are the update flow's.
#include "shell/core/app_handle.hpp"
#include "shell/core/invocation.hpp"

namespace vyr::app {

void check_for_updates(shell::AppHandle& app, const shell::Invocation& call);
void install_update(shell::AppHandle& app, const shell::Invocation& call);

}  // namespace vyr::app
