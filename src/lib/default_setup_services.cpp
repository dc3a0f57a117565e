#include "facilities.hpp"
#include "setup_app.hpp"
#include "update_bridge.hpp"

namespace vyr::app {

SetupServices default_setup_services() {
  SetupServices services;
  services.later_facilities = later_facilities;
  services.startup_links = [](shell::AppHandle&) -> std::optional<std::vector<std::string>> {
    return std::nullopt;
  };
  services.startup_update_task = run_startup_update_check;
  return services;
}

}  // namespace vyr::app
