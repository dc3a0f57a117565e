#include "pending_update.hpp"
#include "update_flow.hpp"
#include "update_task_ended.hpp"

#include "shell/facilities/updater/updater_plugin.hpp"

namespace vyr::app {

using shell::updater::InstallOutcome;
using shell::updater::UpdaterPlugin;

shell::Result<void> install_update(shell::AppHandle& app) {
  auto* pending = app.get_state<PendingUpdate>();
  if (!pending) throw UpdateTaskEnded("state PendingUpdate was never registered");
  std::optional<DownloadedUpdate> taken = pending->take();
  if (!taken) return shell::make_error(kNothingPendingText);

  const UpdaterPlugin* facility = UpdaterPlugin::of(app);
  if (!facility) return shell::make_error("the updater facility was not added");
  // The taken update goes with this scope, whatever the outcome: a failed install needs a
  // new check before the next attempt.
  auto outcome = facility->install(app, taken->update, taken->package);
  taken.reset();
  if (!outcome) return shell::make_error(outcome.error());
  if (outcome.value() == InstallOutcome::Returned) app.restart();
  return {};
}

void install_update_task(shell::AppHandle app, const shell::Invocation& call) {
  try {
    auto result = install_update(app);
    // On success the program is ending and the call stays unanswered.
    if (!result) call.reject(result.error());
  } catch (const UpdateTaskEnded&) {
    // Only this task ends, silently.
  }
}

}  // namespace vyr::app
