#include <deque>
#include <string>
#include <system_error>

#include "context/acl/fs_scope.hpp"

namespace vyr::context {
namespace {

namespace fs = std::filesystem;

// Symbolic links followed in one resolution; more means a loop.
constexpr int max_link_hops = 40;

void push_front_components(std::deque<fs::path>& queue, const fs::path& path) {
  std::vector<fs::path> parts;
  for (const auto& part : path.relative_path()) parts.push_back(part);
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) queue.push_front(*it);
}

}  // namespace

std::optional<fs::path> resolve_requested_path(const fs::path& path) {
  if (!path.is_absolute()) return std::nullopt;
  std::error_code error;

  std::deque<fs::path> pending;
  push_front_components(pending, path);
  fs::path resolved = path.root_path();
  bool missing = false;  // once a component is missing, nothing below it exists either
  std::size_t missing_depth = 0;  // components of `resolved` from the first missing one on
  int hops = 0;
  while (!pending.empty()) {
    const fs::path part = pending.front();
    pending.pop_front();
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // `resolved` is canonical (or lexical below a missing folder), so its parent is the
      // real parent.
      resolved = resolved.has_relative_path() ? resolved.parent_path() : resolved;
      // Climbing back out of the missing part lands in a folder that exists, whose entries
      // may be links again ("missing/../link-out/x" must not be folded to "link-out/x").
      if (missing_depth > 0 && --missing_depth == 0) missing = false;
      continue;
    }
    fs::path candidate = resolved / part;
    if (!missing) {
      const fs::file_status status = fs::symlink_status(candidate, error);
      if (error || !fs::exists(status)) {
        missing = true;
      } else if (fs::is_symlink(status)) {
        // Dangling links are followed too: a write through one would land at its target.
        // A link that cannot be read, too many links or a loop: the kernel would go on where
        // this stops, so the place cannot be known.
        const fs::path target = fs::read_symlink(candidate, error);
        if (error || ++hops > max_link_hops) return std::nullopt;
        if (target.is_absolute()) resolved = target.root_path();
        push_front_components(pending, target);
        continue;
      }
    }
    if (missing) ++missing_depth;
    resolved = std::move(candidate);
  }
  return resolved;
}

}  // namespace vyr::context
