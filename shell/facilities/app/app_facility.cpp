#include "shell/facilities/app/app_facility.hpp"

#include "shell/core/app_handle.hpp"

namespace vyr::shell {

namespace {

class AppFacility final : public Plugin {
 public:
  std::string name() const override { return "app"; }

  bool handle_command(AppHandle& app, const std::string& command, const Invocation& call) override {
    const ShellConfig& config = app.config();
    if (command == "version") return call.resolve(config.version), true;
    if (command == "name") return call.resolve(config.product_name), true;
    if (command == "identifier") return call.resolve(config.identifier), true;
    if (command == kShellVersionCommand) return call.resolve(std::string(kShellVersion)), true;
    // A program run from its build folder, not from an installed package.
    if (command == "bundle_type") return call.resolve(nullptr), true;
    return false;
  }
};

}  // namespace

std::unique_ptr<Plugin> make_app_facility() { return std::make_unique<AppFacility>(); }

}  // namespace vyr::shell
