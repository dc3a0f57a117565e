/*
 * Crosses the fs directory words with a constant table of three kinds and adds the results to the
 * caller's permission map. Each pair becomes one entry that allows and denies no command and
 * carries only a list of path objects.
 */
#include "context/acl/catalogue/fs_scope_permissions.hpp"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "context/acl/catalogue/fs_directory_words.hpp"
#include "context/acl/catalogue/naming_rule.hpp"

namespace vyr::context {
namespace {

struct ScopeKind {
  std::string_view identifier_suffix;
  // What follows V in the second pattern of the kind; empty when V stands alone.
  std::string_view wildcard;
};

constexpr std::array<ScopeKind, 3> kKinds{{
    {"", "/*"},
    {"-index", ""},
    {"-recursive", "/**"},
}};

ScopeValue path_object(std::string pattern) { return ScopeValue::object({{"path", std::move(pattern)}}); }

PermissionEntry scope_permission(std::string_view word, const ScopeKind& kind) {
  PermissionEntry entry = named_permission("scope-" + std::string(word) + std::string(kind.identifier_suffix));
  // The optional must hold a list before the loop pushes through it. A word without variables
  // would end with an empty list, which is not equal to an absent one.
  entry.scope_allow = std::vector<ScopeValue>{};
  for (const std::string& variable : fs_directory_variables(word)) {
    entry.scope_allow->push_back(path_object(variable));
    if (!kind.wildcard.empty()) entry.scope_allow->push_back(path_object(variable + std::string(kind.wildcard)));
  }
  return entry;
}

}  // namespace

void insert_fs_scope_permissions(PermissionMap& permissions) {
  for (const std::string_view word : fs_directory_words()) {
    for (const ScopeKind& kind : kKinds) insert_permission_entry(permissions, scope_permission(word, kind));
  }
}

}  // namespace vyr::context
