#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vyr::shell::updater {

// The package kind a build was made for; it picks the first platform key of a manifest.
enum class BundleType { Msi, Nsis };

// The updater follows the Windows packages the maker ships, whatever the host it runs on.
inline constexpr const char* kTargetOs = "windows";
inline constexpr const char* kTargetArch = "x86_64";

// This build's package marker: a Windows Installer package.
inline constexpr std::optional<BundleType> kRunningBundleType = BundleType::Msi;

const char* bundle_type_word(BundleType type);

// Manifest keys to look up, first present wins: "windows-x86_64-<kind>" (only with a
// marker), then "windows-x86_64".
std::vector<std::string> platform_keys(std::optional<BundleType> marker);

}  // namespace vyr::shell::updater
