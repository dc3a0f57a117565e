#pragma once
// Where the program meets the update flow (src/lib/update): the state it registers, the
// start-up task it spawns and the bodies of the two update commands.
#include "shell/core/app_handle.hpp"
#include "shell/core/invocation.hpp"

namespace vyr::app {

void register_pending_update(shell::AppHandle& app);
void run_startup_update_check(shell::AppHandle app);
void run_check_for_updates(shell::AppHandle app, shell::Invocation call);
void run_install_update(shell::AppHandle app, shell::Invocation call);

}  // namespace vyr::app
