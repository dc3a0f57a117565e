#include "update_bridge.hpp"

namespace vyr::app {

void register_pending_update(shell::AppHandle& app) { (void)app.register_state<PendingUpdateSlot>(); }

void run_startup_update_check(shell::AppHandle) {}

void run_check_for_updates(shell::AppHandle, shell::Invocation call) { call.resolve(nullptr); }

void run_install_update(shell::AppHandle, shell::Invocation call) {
  call.reject("No downloaded update is pending. Try checking for updates again.");
}

}  // namespace vyr::app
