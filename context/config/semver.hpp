#pragma once
// Semantic Versioning 2.0.0: parsing and precedence. Shared by the package metadata and the
// updater, which compares a release against the running version.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vyr::context {

struct SemVer {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre_release;  // dot-separated identifiers, in order
  std::vector<std::string> build;        // build metadata; ignored by precedence

  // Exact equality, build metadata included; use `compare_precedence` to rank versions.
  bool operator==(const SemVer&) const = default;
};

// Strict grammar: no leading "v", no leading zeros in numeric parts, no empty identifiers,
// numbers that fit 64 bits. Anything else gives nothing.
std::optional<SemVer> parse_semver(std::string_view text);

// Precedence as the standard defines it: numeric core, then a version with a pre-release ranks
// below the same core without one, then identifiers left to right (numeric ones compare as
// numbers and rank below alphanumeric ones; a shorter list ranks lower when all else is equal).
std::strong_ordering compare_precedence(const SemVer& a, const SemVer& b);

std::string to_string(const SemVer& version);

}  // namespace vyr::context
