/*
 * Sets up a further editor window: fixed options are filled in around the caller's label and
 * handed to the application handle, whose result, window or error, goes back unchanged.
 */
#include "editor_window.hpp"

namespace vyr::app {

shell::WindowOptions editor_window_options(const std::string& label) {
  shell::WindowOptions options;
  options.label = label;
  options.url = "/";
  options.title = "VYR Studio";
  options.inner_size = {1280, 800};
  options.min_inner_size = shell::LogicalSize{800, 500};
  return options;
}

shell::Result<std::shared_ptr<shell::Window>> build_editor_window(const shell::AppHandle& app,
                                                                  const std::string& label) {
  return app.create_window(editor_window_options(label));
}

}  // namespace vyr::app
