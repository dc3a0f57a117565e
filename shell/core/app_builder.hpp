#pragma once
// Building and running the application:
//
//   vyr::shell::AppBuilder builder = vyr::shell::default_builder();
//   builder.plugin(make_fs_plugin()).setup(setup_app).invoke_handler(handle_invoke);
//   auto app = builder.build(std::move(context), vyr::shell::make_platform_backend());
//   if (!app) vyr::shell::fatal("building the application failed: " + app.error());
//   app.value().run(handle_run_event);   // does not return
#include <functional>
#include <memory>
#include <vector>

#include "shell/core/app_handle.hpp"
#include "shell/core/backend.hpp"
#include "shell/core/callbacks.hpp"
#include "shell/core/plugin.hpp"
#include "shell/core/run_event.hpp"

namespace vyr::shell {

class App {
 public:
  explicit App(AppHandle handle);
  AppHandle& handle() { return handle_; }

  // Runs the event loop on this (the main) thread and ends the process with the loop's exit
  // code, having started the program again first when a restart was requested.
  [[noreturn]] void run(RunEventCallback on_event);
  // The same, returning the exit code instead of ending the process (tests).
  int run_until_exit(RunEventCallback on_event);

 private:
  AppHandle handle_;
};

class AppBuilder {
 public:
  AppBuilder();
  // Plugins are set up in the order they were added; a second plugin of the same name
  // replaces the first in its place.
  AppBuilder& plugin(std::unique_ptr<Plugin> plugin);
  // The shell's own facilities (path, event, window, app), set up before the plugins.
  AppBuilder& core_plugin(std::unique_ptr<Plugin> plugin);
  AppBuilder& setup(SetupHook hook);
  AppBuilder& invoke_handler(InvokeHandler handler);
  // Automation mode for WebDriver-driven tests; off unless the program passes its flag.
  AppBuilder& automation(bool enabled);
  // Worker threads of the task pool; 0: one per core, at least 2.
  AppBuilder& worker_threads(unsigned count);

  // Builds from the compiled-in application context.
  Result<App> build(context::AppContext context, std::unique_ptr<Backend> backend);
  // Builds from a hand-made context (unit tests, tools).
  Result<App> build(ShellContext context, std::unique_ptr<Backend> backend);

 private:
  std::vector<std::unique_ptr<Plugin>> core_plugins_;
  std::vector<std::unique_ptr<Plugin>> plugins_;
  SetupHook setup_;
  InvokeHandler invoke_;
  bool automation_ = false;
  unsigned workers_ = 0;
};

// The shell's default builder: the core facilities are in place. Implemented by the platform
// library (vyr_shell_gtk), which links them.
AppBuilder default_builder();

}  // namespace vyr::shell
