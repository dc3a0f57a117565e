#pragma once

#include "release_version.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vyr::shell::updater {

struct PlatformEntry {
  std::string url;
  std::string signature;
};

// The JSON object an endpoint returns.
struct ReleaseManifest {
  SemVer version;
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;
  // Either per-platform entries, or one entry for every platform.
  std::optional<std::map<std::string, PlatformEntry>> platforms;
  std::optional<PlatformEntry> everywhere;
};

// Reads a manifest; throws UpdaterError with the reader's text when it does not match.
ReleaseManifest read_release_manifest(const nlohmann::json& body);

// The entry for this build: the top-level one, or the first of `keys` present. Throws the
// "None of the fallback platforms" error when none is.
PlatformEntry select_platform_entry(const ReleaseManifest& manifest, const std::vector<std::string>& keys);

}  // namespace vyr::shell::updater
