/*
 * Runs the update check for a bridge call and turns its outcome into the answer: a resolve with
 * the version or null, or a reject with the error text.
 */
#include "pending_update.hpp"
#include "update_flow.hpp"
#include "update_task_ended.hpp"

namespace vyr::app {

shell::Result<shell::Json> check_for_updates(shell::AppHandle& app) {
  auto result = check_and_download_update(app);
  if (!result) return shell::make_error(result.error());
  // Null lets the caller tell "no newer release" from a failed check.
  if (!result.value()) return shell::Json(nullptr);
  return shell::Json(*result.value());
}

void check_for_updates_task(shell::AppHandle app, const shell::Invocation& call) {
  try {
    auto answer = check_for_updates(app);
    if (answer) {
      call.resolve(answer.value());
    } else {
      call.reject(answer.error());
    }
  } catch (const UpdateTaskEnded&) {
    // Only this task ends, silently.
  }
}

}  // namespace vyr::app
