/*
 * Gathers plugins, hooks and settings through chained setters, then build moves them into a
 * Runtime, starts it and wraps its handle in an App. The App drives the event loop through that
 * handle. Because build moves the members out, a builder serves one successful build.
 */
#include "shell/core/app_builder.hpp"

#include <cstdlib>

#include "shell/core/restart_program.hpp"
#include "shell/core/runtime.hpp"

namespace vyr::shell {

namespace {

// Names are compared within one list only, so a plugin named like a core one does not replace it
// here. Adding a, b, then a again leaves the new a before b.
void add_replacing(std::vector<std::unique_ptr<Plugin>>& list, std::unique_ptr<Plugin> plugin) {
  for (auto& existing : list) {
    if (existing->name() == plugin->name()) {
      existing = std::move(plugin);
      return;
    }
  }
  list.push_back(std::move(plugin));
}

}  // namespace

App::App(AppHandle handle) : handle_(std::move(handle)) {}

int App::run_until_exit(RunEventCallback on_event) {
  return handle_.runtime().run(std::move(on_event));
}

void App::run(RunEventCallback on_event) {
  const int code = run_until_exit(std::move(on_event));
  // Must come before std::exit, which never returns.
  if (handle_.runtime().restart_requested()) restart_program();
  std::exit(code);
}

AppBuilder::AppBuilder() = default;

AppBuilder& AppBuilder::plugin(std::unique_ptr<Plugin> plugin) {
  add_replacing(plugins_, std::move(plugin));
  return *this;
}

AppBuilder& AppBuilder::core_plugin(std::unique_ptr<Plugin> plugin) {
  add_replacing(core_plugins_, std::move(plugin));
  return *this;
}

AppBuilder& AppBuilder::setup(SetupHook hook) {
  setup_ = std::move(hook);
  return *this;
}

AppBuilder& AppBuilder::invoke_handler(InvokeHandler handler) {
  invoke_ = std::move(handler);
  return *this;
}

AppBuilder& AppBuilder::automation(bool enabled) {
  automation_ = enabled;
  return *this;
}

AppBuilder& AppBuilder::worker_threads(unsigned count) {
  workers_ = count;
  return *this;
}

Result<App> AppBuilder::build(ShellContext context, std::unique_ptr<Backend> backend) {
  // Checked before anything is moved, so this failure leaves the builder's contents intact.
  if (!backend) return make_error("no platform backend");
  RuntimeOptions options{std::move(setup_), std::move(invoke_), automation_, workers_, {}};
  auto runtime = std::make_shared<Runtime>(std::move(context), std::move(backend), std::move(options));
  std::vector<std::unique_ptr<Plugin>> plugins = std::move(core_plugins_);
  for (auto& plugin : plugins_) plugins.push_back(std::move(plugin));
  plugins_.clear();
  auto started = runtime->start(std::move(plugins));
  if (!started) return make_error(started.error());
  return App(runtime->handle());
}

}  // namespace vyr::shell
