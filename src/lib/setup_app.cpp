#include "setup_app.hpp"

#include "app_menu.hpp"
#include "app_states.hpp"
#include "startup_document.hpp"
#include "update_bridge.hpp"

namespace vyr::app {

void register_app_states(shell::AppHandle& app) {
  register_pending_update(app);
  (void)app.register_state<PendingFiles>();
  (void)app.register_state<LastFocused>("main");
  (void)app.register_state<WindowFiles>();
}

shell::Result<void> setup_app_with(shell::AppHandle& app, const SetupServices& services) {
  for (auto& facility : services.later_facilities()) {
    if (auto added = app.add_plugin(std::move(facility)); !added) return added;
  }

  register_app_states(app);

  // Start-up document: a failed query or a link that names no document passes silently.
  if (const auto links = services.startup_links(app)) {
    if (auto path = find_startup_document(*links, platform_path_from_file_url)) {
      app.require_state<PendingFiles>().insert("main", *path);
    }
  }

  // The update host may stall without a time limit: the check gets a thread of its own.
  app.spawn_network_task([app, task = services.startup_update_task] { task(app); });

  return install_app_menu(app);
}

shell::Result<void> setup_app(shell::AppHandle& app) {
  return setup_app_with(app, default_setup_services());
}

}  // namespace vyr::app
