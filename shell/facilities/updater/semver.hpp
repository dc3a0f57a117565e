#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vyr::shell::updater {

// A Semantic Versioning 2.0.0 version. Kept private to the updater: it needs build metadata
// as a final tie-breaker, which plain precedence ignores.
struct SemVer {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre_release;
  std::vector<std::string> build;

  // Throws UpdaterError naming what is wrong with the text.
  static SemVer parse(std::string_view text);

  std::string to_string() const;
};

// Precedence of major, minor, patch, then pre-release (a release ranks above its
// pre-releases), then build metadata (none ranks below any).
std::strong_ordering compare(const SemVer& a, const SemVer& b);

inline bool operator<(const SemVer& a, const SemVer& b) { return compare(a, b) < 0; }
inline bool operator>(const SemVer& a, const SemVer& b) { return compare(a, b) > 0; }
inline bool operator==(const SemVer& a, const SemVer& b) { return compare(a, b) == 0; }

}  // namespace vyr::shell::updater
