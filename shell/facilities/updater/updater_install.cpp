#include "updater.hpp"

#include "installer_parameters.hpp"
#include "shell/core/command_line.hpp"
#include "package_kind.hpp"
#include "updater_error.hpp"
#include "zip_extract.hpp"

#include <sodium.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace vyr::shell::updater {
namespace {

namespace fs = std::filesystem;

std::string random_suffix() {
  static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  if (sodium_init() < 0) throw UpdaterError("the cryptography library could not be initialised");
  std::string out;
  for (int i = 0; i < 6; ++i) out += alphabet[randombytes_uniform(sizeof alphabet - 1)];
  return out;
}

fs::path make_temp_folder(const fs::path& parent, const Update& update) {
  std::error_code ec;
  fs::path folder = parent / (update.app_name + "-" + update.version + "-updater-" + random_suffix());
  if (!fs::create_directory(folder, ec)) {
    throw UpdaterError(ec ? ec.message() + ": " + folder.string() : "folder exists already: " + folder.string());
  }
  return folder;
}

void write_file(const fs::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw UpdaterError(std::error_code(errno, std::generic_category()).message() + ": " + path.string());
}

// The first .exe or .msi of the folder listing, in name order so the choice is repeatable.
fs::path find_installer(const fs::path& folder) {
  std::vector<fs::path> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) names.push_back(entry.path());
  }
  std::sort(names.begin(), names.end());
  for (const fs::path& p : names) {
    if (p.extension() == ".exe" || p.extension() == ".msi") return p;
  }
  throw UpdaterError("binary for the current target not found in the archive");
}

std::vector<std::string> read_program_args() {
  auto args = own_command_line();
  if (!args.empty()) args.erase(args.begin());
  return args;
}

}  // namespace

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

  fs::path installer;
  try {
    const fs::path folder = make_temp_folder(env.temp_dir, update);
    if (kind == PackageKind::Zip) {
      extract_zip(package, folder);
      installer = find_installer(folder);
    } else {
      const char* ext = kind == PackageKind::SetupProgram ? ".exe" : ".msi";
      installer = folder / (update.app_name + "-" + update.version + "-installer" + ext);
      write_file(installer, package);
    }
    // The setup program is started itself, so it must be executable; by its owner only.
    if (installer.extension() == ".exe") fs::permissions(installer, fs::perms::owner_all, fs::perm_options::replace);
  } catch (const fs::filesystem_error& e) {
    throw UpdaterError(e.code().message() + ": " + e.path1().string());
  }

  LaunchRequest request;
  const bool setup_program = installer.extension() == ".exe";
  if (setup_program) {
    request.file = installer.string();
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
  if (env.exit_process) env.exit_process();
}

}  // namespace vyr::shell::updater
