#pragma once

#include "launcher.hpp"
#include "updater.hpp"

#include "shell/core/app_handle.hpp"
#include "shell/core/plugin.hpp"
#include "shell/core/result.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace vyr::shell::updater {

// What the facility does differently under test; the program uses the defaults.
struct UpdaterPluginOptions {
  std::optional<std::string> test_ca_file;  // trust a CA made by the test
  std::shared_ptr<Launcher> launcher;       // null: spawn the installer process
};

enum class InstallOutcome {
  ProcessEnding,  // the installer runs and the application is on its way out
  Returned,       // the facility handed over without ending the process
};

// The facility "updater". It answers no page command; the update flow uses it from worker
// threads through `of(app)`.
class UpdaterPlugin final : public Plugin {
 public:
  UpdaterPlugin() = default;
  explicit UpdaterPlugin(UpdaterPluginOptions options);

  std::string name() const override { return "updater"; }
  // Reads the `updater` section of the configuration; refuses non-https endpoints.
  Result<void> setup(AppHandle& app) override;
  bool handle_command(AppHandle& app, const std::string& command, const Invocation& call) override;

  // A fresh updater from the settings read at set-up.
  Result<Updater> build_updater() const;
  // Hands the package to its installer, then asks the shell to end with status 0.
  Result<InstallOutcome> install(AppHandle& app, const Update& update, std::span<const std::uint8_t> package) const;

  // The facility of a running application, or null when it was not added.
  static const UpdaterPlugin* of(const AppHandle& app);

 private:
  UpdaterPluginOptions options_;
  UpdaterContext context_;
};

std::unique_ptr<Plugin> make_updater_plugin();

}  // namespace vyr::shell::updater

namespace vyr::shell {
// Beside the other facilities' factories.
using updater::make_updater_plugin;
}  // namespace vyr::shell
