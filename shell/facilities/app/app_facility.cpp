/*
 * Answers the page's questions about the application's identity by matching the command name
 * against a fixed list and resolving the call at once. The values come from the configuration or
 * from constants, so the class keeps no state.
 */
#include "shell/facilities/app/app_facility.hpp"

#include "shell/core/app_handle.hpp"

namespace vyr::shell {

namespace {

class AppFacility final : public Plugin {
 public:
  std::string name() const override { return "app"; }

  bool handle_command(AppHandle& app, const std::string& command, const Invocation& call) override {
    const ShellConfig& config = app.config();
    if (command == "version") {
      call.resolve(config.version);
    } else if (command == "name") {
      call.resolve(config.product_name);
    } else if (command == "identifier") {
      call.resolve(config.identifier);
    } else if (command == kShellVersionCommand) {
      call.resolve(std::string(kShellVersion));
    } else if (command == "bundle_type") {
      // A program run from its build folder, not from an installed package.
      call.resolve(nullptr);
    } else {
      // No branch has resolved the call here, so false goes back with it still unanswered.
      return false;
    }
    return true;
  }
};

}  // namespace

std::unique_ptr<Plugin> make_app_facility() { return std::make_unique<AppFacility>(); }

}  // namespace vyr::shell
