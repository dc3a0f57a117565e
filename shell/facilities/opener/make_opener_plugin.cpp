// Kept apart from the plugin so that code using the plugin with its own launcher does not pull
// in the toolkit's launcher.
#include "opener_plugin.hpp"
#include "recording_url_launcher.hpp"
#include "shell/core/app_handle.hpp"

namespace vyr::shell {

std::unique_ptr<Plugin> make_opener_plugin(bool link_click_handling) {
  return std::make_unique<OpenerPlugin>(link_click_handling, [](AppHandle& app) -> std::shared_ptr<UrlLauncher> {
    if (app.automation_enabled() && !RecordingUrlLauncher::system_launch_asked()) {
      return RecordingUrlLauncher::from_environment();
    }
    return make_platform_url_launcher();
  });
}

}  // namespace vyr::shell
