/*
 * Runs the update check without a call to answer, so an error goes out as an event; success needs
 * nothing more, since the check itself announces a stored update.
 */
#include "pending_update.hpp"
#include "update_flow.hpp"
#include "update_task_ended.hpp"

namespace vyr::app {

void startup_update_check(shell::AppHandle app) {
  try {
    auto result = check_and_download_update(app);
    if (!result) (void)app.emit_to_all(kUpdateErrorEvent, shell::Json(result.error()));
  } catch (const UpdateTaskEnded&) {
    // Only this task ends, silently.
  }
}

}  // namespace vyr::app
