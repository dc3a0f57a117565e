/*
 * Decides whether a URL may be opened. Scope objects reached through the authority are converted
 * by url_scope_entry and merged into one allow and one deny list, which check_open_url then tests.
 * The order of entries does not affect the verdict, since one matching deny outweighs any number
 * of allows.
 */
#include "context/acl/url_scope.hpp"

#include "context/acl/label_pattern.hpp"

namespace vyr::context {

bool UrlScopeEntry::admits(std::string_view url,
                           const std::optional<std::string_view>& program) const noexcept {
  // The same whole-text glob as window labels: "*" spans anything, "/" included.
  return !program && LabelPattern(pattern).matches(url);
}

std::optional<UrlScopeEntry> url_scope_entry(const ScopeValue& value) {
  // An object with a second member is rejected as a whole, so an unknown extra key cannot be
  // silently ignored.
  if (!value.is_object() || value.size() != 1) return std::nullopt;
  auto it = value.find("url");
  if (it == value.end() || !it->is_string()) return std::nullopt;
  return UrlScopeEntry{it->get<std::string>()};
}

GrantedUrlScope granted_url_scope(const AccessAuthority& authority,
                                  const std::vector<CommandGrant>& grants) {
  const std::function<std::optional<UrlScopeEntry>(const ScopeValue&)> convert = url_scope_entry;
  GrantedUrlScope scope;
  auto append = [&](const TypedScope<UrlScopeEntry>& typed) {
    scope.allow.insert(scope.allow.end(), typed.allow.begin(), typed.allow.end());
    scope.deny.insert(scope.deny.end(), typed.deny.begin(), typed.deny.end());
  };
  for (const auto& grant : grants) {
    // A grant without a scope id adds nothing of its own; the plugin-wide entries below still
    // apply.
    if (grant.scope_id) append(*authority.typed_command_scope<UrlScopeEntry>(*grant.scope_id, convert));
  }
  append(*authority.typed_plugin_scope<UrlScopeEntry>("opener", convert));
  return scope;
}

std::optional<std::string> check_open_url(const GrantedUrlScope& scope, std::string_view url,
                                          const std::optional<std::string_view>& program) {
  auto admitted_by = [&](const std::vector<UrlScopeEntry>& entries) {
    for (const auto& entry : entries) {
      if (entry.admits(url, program)) return true;
    }
    return false;
  };
  // A URL that no entry matches is refused. When a program is named, neither list admits anything,
  // so the answer is a refusal whatever the scope holds.
  if (!admitted_by(scope.deny) && admitted_by(scope.allow)) return std::nullopt;
  std::string message = "Not allowed to open url " + std::string(url);
  if (program) message += " with " + std::string(*program);
  return message;
}

}  // namespace vyr::context
