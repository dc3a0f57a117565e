/*
 * Takes an update from the query to a stored package that the install step can pick up. Errors of
 * the updater, thrown or returned, become error texts, while a missing state is thrown on to the
 * task body.
 */
#include "pending_update.hpp"
#include "update_flow.hpp"
#include "update_task_ended.hpp"

#include "shell/facilities/updater/updater_error.hpp"
#include "shell/facilities/updater/updater_plugin.hpp"

namespace vyr::app {

using shell::updater::UpdaterPlugin;

shell::Result<std::optional<std::string>> check_and_download_update(shell::AppHandle& app) {
  const UpdaterPlugin* facility = UpdaterPlugin::of(app);
  if (!facility) return shell::make_error("the updater facility was not added");

  auto updater = facility->build_updater();
  if (!updater) return shell::make_error(updater.error());

  std::optional<shell::updater::Update> update;
  std::vector<std::uint8_t> package;
  try {
    update = updater.value().check();
    // An empty optional inside a success: having no newer release is not an error.
    if (!update) return std::optional<std::string>();
    // No progress is reported anywhere.
    package = updater.value().download(*update, [](std::size_t, std::optional<std::uint64_t>) {}, [] {});
  } catch (const shell::updater::UpdaterError& e) {
    return shell::make_error(e.what());
  } catch (const std::exception& e) {
    return shell::make_error(e.what());
  }
  // Copied now because the update is moved away below.
  const std::string version = update->version;

  auto* pending = app.get_state<PendingUpdate>();
  // Thrown outside the try block, whose std::exception handler would turn it into an ordinary
  // error text.
  if (!pending) throw UpdateTaskEnded("state PendingUpdate was never registered");
  // Stored before the event goes out, so that a receiver that installs at once finds the pair.
  pending->replace({std::move(*update), std::move(package)});

  (void)app.emit_to_all(kUpdateReadyEvent, shell::Json(version));  // a failed send is ignored
  return std::optional<std::string>(version);
}

}  // namespace vyr::app
