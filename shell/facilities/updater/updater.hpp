#pragma once

#include "http_client.hpp"
#include "launcher.hpp"
#include "platform_target.hpp"
#include "updater_settings.hpp"
#include "zip_extract.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vyr::shell::updater {

// What an updater is built from: the facility's settings and the application's identity.
struct UpdaterContext {
  UpdaterSettings settings;
  std::string current_version;
  std::string app_name;
  HttpHeaders headers;
  std::optional<BundleType> bundle_marker = kRunningBundleType;
  // Only tests set this (their HTTPS servers use a CA made at test time).
  std::optional<std::string> test_ca_file;
};

// A newer release, as the check found it.
struct Update {
  std::string version;  // canonical, without a leading "v"
  std::string current_version;
  std::string app_name;
  std::string download_url;
  std::string signature;
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;
  HttpHeaders headers;
  InstallMode install_mode = InstallMode::Passive;
  std::vector<std::string> installer_args;
};

// Where and how an installer is started; `exit_process` runs the shell's clean-up and ends
// the process with status 0 once the installer has been launched.
struct InstallEnvironment {
  Launcher* launcher = nullptr;
  std::vector<std::string> program_args;  // the program's own, without the program path
  std::optional<std::string> system_root;
  std::filesystem::path temp_dir;
  std::function<void()> exit_process;
  ExtractLimits extract_limits = kExtractLimits;

  // This process's arguments, SYSTEMROOT and the user's temporary folder.
  static InstallEnvironment for_this_process(Launcher& launcher, std::function<void()> exit_process);
};

using ChunkCallback = std::function<void(std::size_t chunk_size, std::optional<std::uint64_t> total)>;
using DownloadDoneCallback = std::function<void()>;

// Begins the install error when msiexec cannot be started; the launcher's reason follows.
inline constexpr const char* kNoWindowsInstallerText = "a Windows Installer package cannot be installed on this system";

// Every operation throws UpdaterError with the text the user reads.
class Updater {
 public:
  // Fails without endpoints, or when the running executable's folder cannot be found.
  static Updater build(UpdaterContext context);

  // Asks the endpoints in order: nothing when there is no newer release.
  std::optional<Update> check() const;

  // Fetches the whole package into memory and verifies it against `pubkey`.
  std::vector<std::uint8_t> download(const Update& update, const ChunkCallback& on_chunk,
                                     const DownloadDoneCallback& on_done) const;

  // Writes the installer to a new private temporary folder (a setup program with mode 0700),
  // launches it and ends the process. A failure (a launch among them) is an error, removes what
  // was written and leaves the process running. Returns only when the environment's exit does.
  void install(const Update& update, std::span<const std::uint8_t> package, const InstallEnvironment& env) const;

 private:
  explicit Updater(UpdaterContext context);

  UpdaterContext context_;
  TransportOptions transport_;
};

}  // namespace vyr::shell::updater
