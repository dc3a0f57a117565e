/*
 * Builds the grant table as a fresh value: one grant for both window patterns and one for "main"
 * alone are copied to the keys of two lists, then the two plugin scopes are added. The grants
 * carry no scope id, so URL checks for them rest on the "opener" plugin scope.
 */
#include "context/acl/resolved_access.hpp"

#include "context/acl/granted_commands.hpp"

namespace vyr::context {
namespace {

CommandGrant local_grant(std::initializer_list<const char*> window_patterns) {
  CommandGrant grant;
  for (const char* pattern : window_patterns) grant.windows.emplace_back(pattern);
  grant.context = ExecutionContext{};
  return grant;
}

// Makes one single-member object per value, such as {"url": "tel:*"}, which is the shape
// url_scope_entry accepts.
std::vector<ScopeValue> scope_objects(const char* key, std::initializer_list<const char*> values) {
  std::vector<ScopeValue> objects;
  for (const char* value : values) objects.push_back(ScopeValue{{key, value}});
  return objects;
}

}  // namespace

ResolvedAccess build_resolved_access() {
  ResolvedAccess access;
  const CommandGrant every_window = local_grant({"main", "window-*"});
  const CommandGrant main_window = local_grant({"main"});
  // Both lists are in byte order; the map keeps that order whatever the insertion order.
  for (std::string_view key : granted_to_all_windows()) {
    access.allowed.insert_or_assign(std::string(key), std::vector<CommandGrant>{every_window});
  }
  // A key present in both lists ends up with "main" alone, because this later pass overwrites the
  // entry of the first.
  for (std::string_view key : granted_to_main_only()) {
    access.allowed.insert_or_assign(std::string(key), std::vector<CommandGrant>{main_window});
  }
  access.plugin_scopes.emplace(
      "fs", PluginScope{scope_objects("path", {"$HOME", "$HOME/**", "$DOCUMENT", "$DOCUMENT/**",
                                               "$DOWNLOAD", "$DOWNLOAD/**", "$DESKTOP",
                                               "$DESKTOP/**"}),
                        {}});
  access.plugin_scopes.emplace(
      "opener",
      PluginScope{scope_objects("url", {"mailto:*", "tel:*", "http://*", "https://*"}), {}});
  access.app_commands_checked = false;
  return access;
}

}  // namespace vyr::context
