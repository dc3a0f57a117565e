/*
 * Connects the updater to the shell. Set-up copies the configuration into a context, and each
 * build_updater or install call makes a fresh Updater from it. Failures of the updater come back
 * as Result errors instead of exceptions.
 */
#include "updater_plugin.hpp"

#include "updater_error.hpp"

namespace vyr::shell::updater {

UpdaterPlugin::UpdaterPlugin(UpdaterPluginOptions options) : options_(std::move(options)) {}

Result<void> UpdaterPlugin::setup(AppHandle& app) {
  const ShellConfig& config = app.config();
  // A missing section is passed on as null and yields default settings. Set-up then succeeds, and
  // build_updater reports the lack of endpoints later.
  const Json section = config.plugins.contains("updater") ? config.plugins.at("updater") : Json();
  try {
    context_.settings = parse_updater_settings(section);
  } catch (const UpdaterError& e) {
    return make_error(e.what());
  }
  context_.current_version = config.version;
  context_.app_name = config.product_name;
  context_.test_ca_file = options_.test_ca_file;
  return {};
}

bool UpdaterPlugin::handle_command(AppHandle&, const std::string&, const Invocation&) { return false; }

Result<Updater> UpdaterPlugin::build_updater() const {
  try {
    return Updater::build(context_);
  } catch (const UpdaterError& e) {
    return make_error(e.what());
  }
}

Result<InstallOutcome> UpdaterPlugin::install(AppHandle& app, const Update& update,
                                              std::span<const std::uint8_t> package) const {
  ProcessLauncher process_launcher;
  // The default launcher is a local declared before env, so the pointer env stores stays valid for
  // the whole call.
  Launcher& launcher = options_.launcher ? *options_.launcher : process_launcher;
  bool ending = false;
  // Capturing locals by reference works because Updater::install calls this hook before it
  // returns. It runs only after a successful launch, so ending tells the two outcomes apart.
  InstallEnvironment env = InstallEnvironment::for_this_process(launcher, [&app, &ending] {
    ending = true;
    app.exit(0);  // the shell's clean-up runs as the loop ends; windows get no close request
  });
  try {
    Result<Updater> updater = build_updater();
    if (!updater) return make_error(updater.error());
    updater.value().install(update, package, env);
  } catch (const UpdaterError& e) {
    return make_error(e.what());
  } catch (const std::exception& e) {
    return make_error(e.what());
  }
  return ending ? InstallOutcome::ProcessEnding : InstallOutcome::Returned;
}

const UpdaterPlugin* UpdaterPlugin::of(const AppHandle& app) {
  // The cast gives null both for an absent plugin and for one of another type under that name.
  return dynamic_cast<const UpdaterPlugin*>(app.find_plugin("updater"));
}

std::unique_ptr<Plugin> make_updater_plugin() { return std::make_unique<UpdaterPlugin>(); }

}  // namespace vyr::shell::updater
