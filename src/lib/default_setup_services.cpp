#include "facilities.hpp"
#include "setup_app.hpp"
#include "shell/facilities/deep-link/deep_link_plugin.hpp"
#include "update_bridge.hpp"

namespace vyr::app {

SetupServices default_setup_services() {
  SetupServices services;
  services.later_facilities = later_facilities;
  services.startup_links = [](shell::AppHandle& app) -> std::optional<std::vector<std::string>> {
    const auto* links = app.get_state<shell::DeepLinkUrls>();
    if (links == nullptr) return std::nullopt;
    return links->current();
  };
  services.startup_update_task = run_startup_update_check;
  return services;
}

}  // namespace vyr::app
