#pragma once
// The catalogue of permission manifests, built once with the rest of the context and handed
// whole to the access authority. Nothing consults it at run time: the grants are stored already
// resolved.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "context/acl/catalogue/permission_manifest.hpp"

namespace vyr::context {

using ManifestMap = std::map<std::string, PermissionManifest, std::less<>>;

struct PermissionCatalogue {
  ManifestMap manifests;

  bool operator==(const PermissionCatalogue&) const = default;
};

// Name of the app facility's command that returns the desktop shell's own version. The grant key
// "plugin:app|shell_version" and the permissions `allow-shell-version` / `deny-shell-version`
// are named from it.
inline constexpr std::string_view kShellVersionCommand = "shell_version";

// All 17 manifests: core, the eight core facilities, core:window, and the plugins deep-link,
// dialog, fs, opener, process, updater, window-state.
PermissionCatalogue build_permission_catalogue();

}  // namespace vyr::context
