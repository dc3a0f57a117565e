#include "run.hpp"

#include "commands/handle_invoke.hpp"
#include "context/assets/embedded_assets.hpp"
#include "context_thread.hpp"
#include "facilities.hpp"
#include "run_events.hpp"
#include "setup_app.hpp"
#include "shell/core/backend.hpp"
#include "shell/core/fatal.hpp"
#include "startup_args.hpp"

namespace vyr::app {

int program_entry() { run(); }

void run() { run_with(make_app_builder(handle_invoke)); }

shell::AppBuilder make_app_builder(shell::InvokeHandler invoke) {
  shell::AppBuilder builder = shell::default_builder();
  // Plugins are uniquely owned, so they are moved over one by one, in list order.
  for (auto& facility : startup_facilities()) builder.plugin(std::move(facility));
  builder.setup(setup_app).invoke_handler(std::move(invoke));
  // Only end-to-end tests pass the flag: it lets WebDriver in and scripts the dialogs.
  builder.automation(automation_requested(process_arguments()));
  return builder;
}

void run_with(shell::AppBuilder builder) {
  // Before the context thread and the task pools: it sets variables for the whole process.
  shell::prepare_platform();
  const context::FrontendAssets assets = context::embedded_frontend_assets();
  context::AppContext app_context = create_app_context_on_thread(assets);

  auto app = builder.build(std::move(app_context), shell::make_platform_backend());
  if (!app) shell::fatal("building the application failed: " + app.error());
  app.value().run(handle_run_event);
}

}  // namespace vyr::app
