#pragma once
// The file-system facility's path check against its granted and run-time scopes.
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "context/acl/access_authority.hpp"
#include "context/acl/path_service.hpp"
#include "context/acl/runtime_scope.hpp"

namespace vyr::context {

// A scope object {"path": ...} with its leading variable replaced.
struct FsScopeEntry {
  std::string pattern;
};

// Turns one "fs" scope object into its entry; nothing when it is no {"path": text} object or
// its variable has no folder on this platform.
std::optional<FsScopeEntry> fs_scope_entry(const PathService& service, const ScopeValue& value);

struct GrantedFsScope {
  std::vector<FsScopeEntry> allow;
  std::vector<FsScopeEntry> deny;
};

// The plugin-wide "fs" scope (typed once, cached by the authority) followed by the command
// scopes of the grants that let the call through. The variables are resolved with the first
// `service` that asks; the authority keeps that result for the rest of the run.
GrantedFsScope granted_fs_scope(const AccessAuthority& authority, const PathService& service,
                                const std::vector<CommandGrant>& grants);

// The form a requested path is matched in: its longest existing leading part resolved
// canonically (symbolic links followed, dangling ones too), the rest folded lexically; a ".."
// that climbs back into the existing part resumes the canonical resolution there.
// Nothing for a relative path, and for one whose resolution does not finish (more than 40
// links, a loop, a link that cannot be read).
std::optional<std::filesystem::path> resolve_requested_path(const std::filesystem::path& path);

struct PathRefusal {
  std::string message;  // "forbidden path: " + path, or "invalid glob pattern: " + reason
};

// Deny patterns (run-time, then granted) refuse; otherwise run-time or granted allow patterns
// admit; otherwise refused. The request is matched in its resolved form as it stands now; the
// granted patterns also in the canonical form of their folder as it stands now, the run-time
// allow patterns only as they were fixed when the user picked. A relative path, or one whose
// resolution does not finish, is never admitted.
std::optional<PathRefusal> check_path(const GrantedFsScope& granted, const RuntimeScope& runtime,
                                      const std::filesystem::path& requested);

// The same check, also giving the resolved form that was admitted: the place to open.
struct AdmittedPath {
  std::filesystem::path resolved;
};
std::variant<AdmittedPath, PathRefusal> admit_path(const GrantedFsScope& granted, const RuntimeScope& runtime,
                                                   const std::filesystem::path& requested);

std::string forbidden_path(std::string_view path);  // "forbidden path: " + path

}  // namespace vyr::context
