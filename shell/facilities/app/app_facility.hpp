#pragma once
// "plugin:app|...": the application's name, version and identifier, the shell's version.
#include <memory>

#include "shell/core/plugin.hpp"

namespace vyr::shell {

// The shell-version command's name: "plugin:app|shell_version".
inline constexpr const char* kShellVersionCommand = "shell_version";

std::unique_ptr<Plugin> make_app_facility();

}  // namespace vyr::shell
