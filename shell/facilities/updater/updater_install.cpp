#include "updater.hpp"

#include "install_folder.hpp"
#include "installer_parameters.hpp"
#include "shell/core/command_line.hpp"
#include "package_kind.hpp"
#include "updater_error.hpp"
#include "zip_extract.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace vyr::shell::updater {
namespace {

namespace fs = std::filesystem;

// The first .exe or .msi of the archive's top level, in name order so the choice is repeatable.
const ExtractedFile& find_installer(std::vector<ExtractedFile>& files) {
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  for (const ExtractedFile& file : files) {
    const fs::path name(file.name);
    if (name.extension() == ".exe" || name.extension() == ".msi") return file;
  }
  throw UpdaterError("binary for the current target not found in the archive");
}

ExtractedFile write_installer(InstallFolder& folder, const std::string& name, std::span<const std::uint8_t> bytes) {
  const fs::path path = folder.path() / name;
  UniqueFd out = folder.create_file(name);
  InstallFolder::write_all(out.get(), bytes, path);
  return {name, InstallFolder::close_written(std::move(out), path)};
}

std::vector<std::string> read_program_args() {
  auto args = own_command_line();
  if (!args.empty()) args.erase(args.begin());
  return args;
}

}  // namespace

// The launcher is kept as a bare pointer, so it must outlive the returned environment.
InstallEnvironment InstallEnvironment::for_this_process(Launcher& launcher, std::function<void()> exit_process) {
  InstallEnvironment env;
  env.launcher = &launcher;
  env.program_args = read_program_args();
  if (const char* root = std::getenv("SYSTEMROOT")) env.system_root = root;
  std::error_code ec;
  env.temp_dir = fs::temp_directory_path(ec);
  if (ec) env.temp_dir = "/tmp";
  env.exit_process = std::move(exit_process);
  return env;
}

void Updater::install(const Update& update, std::span<const std::uint8_t> package,
                      const InstallEnvironment& env) const {
  const PackageKind kind = package_kind(package);
  if (kind == PackageKind::Unknown) throw UpdaterError("invalid updater binary format");

  // Until the installer runs, a failure takes the folder and all that was written into it away.
  InstallFolder folder = InstallFolder::create(env.temp_dir, update.app_name + "-" + update.version + "-updater-");
  ExtractedFile written;
  if (kind == PackageKind::Zip) {
    std::vector<ExtractedFile> files = extract_zip(package, folder, env.extract_limits);
    written = find_installer(files);
  } else {
    const char* ext = kind == PackageKind::SetupProgram ? ".exe" : ".msi";
    written = write_installer(folder, update.app_name + "-" + update.version + "-installer" + ext, package);
  }
  const fs::path installer = folder.path() / written.name;
  // What is started is the file written, by its descriptor: a name can be changed, it cannot.
  const UniqueFd installer_fd = folder.open_written(written.name, written.identity);
  const bool setup_program = installer.extension() == ".exe";
  // The setup program is started itself, so it must be executable; by its owner only.
  if (setup_program && ::fchmod(installer_fd.get(), S_IRWXU) != 0) fail_on(errno, installer);

  LaunchRequest request;
  if (setup_program) {
    request.file = installer.string();
    request.program_fd = installer_fd.get();
    request.parameters = join_parameters(
        setup_program_parameters(update.install_mode, env.program_args, update.installer_args));
  } else {
    request.file = msiexec_path(env.system_root);
    request.parameters = join_parameters(windows_installer_parameters(
        update.install_mode, installer.string(), env.program_args, update.installer_args));
  }
  // Launch before the clean-up: a launch that fails leaves a fully working program.
  try {
    env.launcher->launch(request);
  } catch (const UpdaterError& e) {
    if (setup_program) throw;
    // Outside Windows there is normally no msiexec: say what that means for the user.
    throw UpdaterError(std::string(kNoWindowsInstallerText) + ": " + e.what());
  }
  folder.keep();
  if (env.exit_process) env.exit_process();
}

}  // namespace vyr::shell::updater
