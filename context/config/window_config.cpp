/*
 * Builds the first window by replacing the default title and sizes; the label and page are set to
 * the same values the struct already defaults to.
 */
#include "context/config/window_config.hpp"

#include "context/config/app_identity.hpp"

namespace vyr::context {

WindowConfig main_window_config() {
  WindowConfig window;
  window.label = "main";
  window.url = WindowUrl{WindowUrl::Kind::app, "index.html"};
  window.title = std::string(identity::main_window_title);
  window.width = 1280;
  window.height = 800;
  window.minWidth = 800;
  window.minHeight = 500;
  return window;
}

}  // namespace vyr::context
