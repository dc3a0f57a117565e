#pragma once

#include "updater_settings.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vyr::shell::updater {

// One program argument as it goes into LAUNCHAPPARGS="…" of a Windows Installer call.
std::string escape_launch_app_arg(std::string_view arg);

// Parameters of a setup program: mode flags, /UPDATE, /ARGS, program args, installer args.
std::vector<std::string> setup_program_parameters(InstallMode mode, const std::vector<std::string>& program_args,
                                                  const std::vector<std::string>& installer_args);

// Parameters of msiexec for a Windows Installer package; a path holding white space is put
// in double quotes.
std::vector<std::string> windows_installer_parameters(InstallMode mode, const std::string& installer_path,
                                                      const std::vector<std::string>& program_args,
                                                      const std::vector<std::string>& installer_args);

// SYSTEMROOT\System32\msiexec.exe, or plain msiexec.exe without SYSTEMROOT.
std::string msiexec_path(const std::optional<std::string>& system_root);

// Joins parameters with single spaces.
std::string join_parameters(const std::vector<std::string>& parameters);

}  // namespace vyr::shell::updater
