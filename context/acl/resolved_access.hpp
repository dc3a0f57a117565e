#pragma once
// The program's grants, already resolved to command keys, and the plugin-wide scopes.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "context/acl/label_pattern.hpp"
#include "context/acl/scope_value.hpp"

namespace vyr::context {

// Who may call: the program's own pages, or remote pages whose URL matches a pattern.
struct ExecutionContext {
  enum class Kind { local, remote };
  Kind kind = Kind::local;
  std::string url_pattern;  // remote only
  bool operator==(const ExecutionContext&) const = default;
};

struct CommandGrant {
  std::vector<LabelPattern> windows;
  std::vector<LabelPattern> webviews;
  ExecutionContext context;
  std::optional<std::uint64_t> scope_id;
  bool operator==(const CommandGrant&) const = default;
};

struct ScopeLists {
  std::vector<ScopeValue> allow;
  std::vector<ScopeValue> deny;
};

using PluginScope = ScopeLists;
using CommandScope = ScopeLists;

// Ordered maps use std::less<>, i.e. byte order with a prefix first.
struct ResolvedAccess {
  std::map<std::string, std::vector<CommandGrant>, std::less<>> allowed;
  std::map<std::string, std::vector<CommandGrant>, std::less<>> denied;
  std::map<std::uint64_t, CommandScope> command_scopes;
  std::map<std::string, PluginScope, std::less<>> plugin_scopes;
  bool app_commands_checked = false;
};

// The 106 grants and the "fs" and "opener" scopes of this program.
ResolvedAccess build_resolved_access();

}  // namespace vyr::context
