#include "facilities.hpp"
#include "setup_app.hpp"
#include "shell/facilities/deep-link/deep_link_plugin.hpp"
#include "update_bridge.hpp"

namespace vyr::app {

SetupServices default_setup_services() {
  SetupServices services;
  services.later_facilities = later_facilities;
  // `run` adds the deep-link facility before the hook, so its state missing is a broken
  // invariant, not a failed query.
  services.startup_links = [](shell::AppHandle& app) -> std::optional<std::vector<std::string>> {
    return app.require_state<shell::DeepLinkUrls>().current();
  };
  services.startup_update_task = run_startup_update_check;
  return services;
}

}  // namespace vyr::app
