#include "release_version.hpp"

#include "updater_error.hpp"

namespace vyr::shell::updater {

SemVer parse_release_version(std::string_view text) {
  auto version = context::parse_semver(text);
  // The text itself stays out of the message: a hostile manifest may send megabytes.
  if (!version) throw UpdaterError("invalid semantic version: expected major.minor.patch[-pre-release][+build]");
  return *version;
}

std::strong_ordering compare_release_versions(const SemVer& a, const SemVer& b) {
  if (auto c = context::compare_precedence(a, b); c != 0) return c;
  // Build identifiers ranked like pre-release ones: the same standard rules, reused.
  SemVer build_a, build_b;
  build_a.pre_release = a.build;
  build_b.pre_release = b.build;
  if (a.build.empty() || b.build.empty()) return !a.build.empty() <=> !b.build.empty();
  return context::compare_precedence(build_a, build_b);
}

}  // namespace vyr::shell::updater
