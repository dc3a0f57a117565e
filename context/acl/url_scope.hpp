#pragma once
// What the opener facility may open.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "context/acl/access_authority.hpp"

namespace vyr::context {

// A glob over the whole URL: "*" matches any run of characters ("/" included), case-sensitive.
// Admits a URL only when no program was named.
struct UrlScopeEntry {
  std::string pattern;
  bool admits(std::string_view url, const std::optional<std::string_view>& program) const noexcept;
};

std::optional<UrlScopeEntry> url_scope_entry(const ScopeValue& value);

struct GrantedUrlScope {
  std::vector<UrlScopeEntry> allow;
  std::vector<UrlScopeEntry> deny;
};

// The command scopes of the grants first, then the "opener" plugin-wide scope.
GrantedUrlScope granted_url_scope(const AccessAuthority& authority,
                                  const std::vector<CommandGrant>& grants);

// Nothing when the URL may be opened; otherwise "Not allowed to open url " + url
// (+ " with " + program).
std::optional<std::string> check_open_url(const GrantedUrlScope& scope, std::string_view url,
                                          const std::optional<std::string_view>& program);

}  // namespace vyr::context
