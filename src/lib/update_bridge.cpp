/*
 * Forwards to the update flow, so that callers need not include its headers or know its state
 * type.
 */
#include "update_bridge.hpp"

#include "src/lib/update/pending_update.hpp"
#include "src/lib/update/update_flow.hpp"

namespace vyr::app {

void register_pending_update(shell::AppHandle& app) { (void)app.register_state<PendingUpdate>(); }

void run_startup_update_check(shell::AppHandle app) { startup_update_check(std::move(app)); }

void run_check_for_updates(shell::AppHandle app, shell::Invocation call) {
  // The task body borrows the call, which lives here until the body returns.
  check_for_updates_task(std::move(app), call);
}

void run_install_update(shell::AppHandle app, shell::Invocation call) {
  install_update_task(std::move(app), call);
}

}  // namespace vyr::app
