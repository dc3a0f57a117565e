/*
 * Runs the path commands for the page and sends back their result or error. For base folders it
 * supplies a lookup that goes from variable to directory to folder through the path service. setup
 * creates that service when the constructor got none, so it has to run before such a lookup.
 */
#include "path_plugin.hpp"

#include <unistd.h>

#include <system_error>

#include "context/acl/xdg_path_service.hpp"
#include "path_operations.hpp"
#include "shell/core/app_handle.hpp"

namespace vyr::shell {
namespace {

std::optional<std::filesystem::path> executable_folder() {
  std::error_code error;
  // Linux keeps this link pointing at the running program, so the folder does not depend on the
  // current one.
  auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  return executable.parent_path();
}

}  // namespace

PathPlugin::PathPlugin(std::shared_ptr<const context::PathService> service) : service_(std::move(service)) {}

Result<void> PathPlugin::setup(AppHandle& app) {
  if (!service_) {
    service_ = std::make_shared<context::XdgPathService>(app.config().identifier, context::process_environment,
                                                         executable_folder());
  }
  return {};
}

bool PathPlugin::handle_command(AppHandle&, const std::string& command, const Invocation& call) {
  std::shared_ptr<const context::PathService> service = service_;
  // A miss at any step gives none, which resolve_directory reports as an unknown path.
  auto lookup = [service](std::string_view variable) -> std::optional<std::string> {
    auto directory = context::base_directory_for_variable(variable);
    if (!directory || !service) return std::nullopt;
    auto folder = service->folder(*directory);
    if (!folder) return std::nullopt;
    return folder->string();
  };
  auto answer = run_path_command(command, call.args(), lookup);
  // The call is left unanswered when the command is not one of this facility's.
  if (!answer) return false;
  if (answer->ok()) call.resolve(std::move(answer->value()));
  else call.reject(answer->error());
  return true;
}

std::unique_ptr<Plugin> make_path_plugin() { return std::make_unique<PathPlugin>(); }

}  // namespace vyr::shell
