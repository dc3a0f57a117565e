#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace vyr::shell::updater {

enum class InstallMode { BasicUi, Quiet, Passive };

// The `updater` section of the plugin configuration.
struct UpdaterSettings {
  std::vector<std::string> endpoints;
  std::string pubkey;
  InstallMode install_mode = InstallMode::Passive;
  std::vector<std::string> installer_args;
  bool dangerous_insecure_transport_protocol = false;
  bool dangerous_accept_invalid_certs = false;
  bool dangerous_accept_invalid_hostnames = false;
};

// Reads and checks the section (null reads as an empty one). Throws UpdaterError, among
// others when an endpoint is not https while insecure transport is not allowed.
UpdaterSettings parse_updater_settings(const nlohmann::json& section);

}  // namespace vyr::shell::updater
