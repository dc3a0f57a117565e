#include "shell/core/app_builder.hpp"
#include "shell/facilities/app/app_facility.hpp"
#include "shell/facilities/event/event_facility.hpp"
#include "shell/facilities/path/path_plugin.hpp"
#include "shell/facilities/window/window_facility.hpp"

namespace vyr::shell {

AppBuilder default_builder() {
  AppBuilder builder;
  // The core facilities, in the order the build sets them up.
  builder.core_plugin(make_path_plugin())
      .core_plugin(make_event_facility())
      .core_plugin(make_window_facility())
      .core_plugin(make_app_facility());
  return builder;
}

}  // namespace vyr::shell
