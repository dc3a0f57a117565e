#pragma once

#include "context/config/semver.hpp"

#include <compare>
#include <string_view>

namespace vyr::shell::updater {

using context::SemVer;

// Parses a Semantic Versioning 2.0.0 version; throws UpdaterError when the text is none.
SemVer parse_release_version(std::string_view text);

// Precedence, then build metadata as the last tie-breaker (none ranks below any), so that
// a rebuild of the running version still counts as newer.
std::strong_ordering compare_release_versions(const SemVer& a, const SemVer& b);

}  // namespace vyr::shell::updater
