/*
 * Keeps the run-time allow and deny patterns in two lists, each under its own mutex. Picked files
 * and folders are resolved and escaped before they are stored, while patterns given directly go in
 * as written; admit_path compiles copies of both lists at each check.
 */
#include "context/acl/runtime_scope.hpp"

#include <optional>

#include "context/acl/fs_scope.hpp"
#include "context/acl/path_glob.hpp"

namespace vyr::context {
namespace {

// The picked place as a literal pattern, fixed now.
std::optional<std::string> place_pattern(const std::filesystem::path& path) {
  const auto place = resolve_requested_path(path);
  if (!place) return std::nullopt;
  // A picked name like "a*b" is stored as "a[*]b", so it cannot match its neighbours.
  return escape_glob(place->string());
}

}  // namespace

void RuntimeScope::allow_file(const std::filesystem::path& path) {
  if (auto pattern = place_pattern(path)) allow_pattern(std::move(*pattern));
}

void RuntimeScope::allow_directory(const std::filesystem::path& path, bool recursive) {
  // Only the platform's own separators are trailing separators; on POSIX systems a "\\" ends
  // the folder's name.
  const bool backslash_separates = native_path_rules().backslash_separates;
  std::string folder = path.string();
  // Stops at one character so that "/" does not become an empty, relative path, which would grant
  // nothing.
  while (folder.size() > 1 && (folder.back() == '/' || (backslash_separates && folder.back() == '\\'))) {
    folder.pop_back();
  }
  const auto escaped = place_pattern(folder);
  if (!escaped) return;
  std::lock_guard lock(allow_mutex_);
  allow_.push_back(*escaped);
  allow_.push_back(*escaped + (recursive ? "/**" : "/*"));
}

void RuntimeScope::allow_pattern(std::string pattern) {
  std::lock_guard lock(allow_mutex_);
  allow_.push_back(std::move(pattern));
}

void RuntimeScope::forbid_pattern(std::string pattern) {
  std::lock_guard lock(deny_mutex_);
  deny_.push_back(std::move(pattern));
}

std::vector<std::string> RuntimeScope::allowed_patterns() const {
  std::lock_guard lock(allow_mutex_);
  return allow_;
}

std::vector<std::string> RuntimeScope::forbidden_patterns() const {
  // The copy lets callers compile and match without holding the lock; a pattern added later counts
  // from the next call.
  std::lock_guard lock(deny_mutex_);
  return deny_;
}

}  // namespace vyr::context
