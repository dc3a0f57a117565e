#pragma once
#include <memory>
#include <string>

#include "shell/core/app_handle.hpp"
#include "shell/core/window.hpp"

namespace vyr::app {

// The options of a further editor window: the start page, titled "VYR Studio", 1280 x 800 and
// never smaller than 800 x 500; placement is left to the shell.
shell::WindowOptions editor_window_options(const std::string& label);

// Creates the window (from a worker thread the creation runs on the main loop and is awaited).
shell::Result<std::shared_ptr<shell::Window>> build_editor_window(const shell::AppHandle& app,
                                                                  const std::string& label);

}  // namespace vyr::app
