/*
 * Ends or restarts the application on the page's request and declines other commands. A `code`
 * that cannot be read is rejected and leaves the application running; an absent one exits with 0.
 */
#include "process_plugin.hpp"

#include "shell/core/app_handle.hpp"
#include "shell/core/command_args.hpp"

namespace vyr::shell {

bool ProcessPlugin::handle_command(AppHandle& app, const std::string& command, const Invocation& call) {
  if (command == "exit") {
    auto code = optional_number(call, "code");
    if (!code) {
      call.reject(code.error());
      return true;
    }
    call.resolve(Json());
    app.exit(saturate_to_i32(code.value().value_or(0)));
    return true;
  }
  if (command == "restart") {
    call.resolve(Json());
    app.restart();
    return true;
  }
  return false;
}

std::unique_ptr<Plugin> make_process_plugin() { return std::make_unique<ProcessPlugin>(); }

}  // namespace vyr::shell
