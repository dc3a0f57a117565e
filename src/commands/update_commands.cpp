/*
 * Starts both update commands on network tasks, capturing app and call by value because the tasks
 * may outlive the references.
 */
#include "update_commands.hpp"

#include "lib/update_bridge.hpp"

namespace vyr::app {

void check_for_updates(shell::AppHandle& app, const shell::Invocation& call) {
  app.spawn_network_task([app, call] { run_check_for_updates(app, call); });
}

void install_update(shell::AppHandle& app, const shell::Invocation& call) {
  app.spawn_network_task([app, call] { run_install_update(app, call); });
}

}  // namespace vyr::app
