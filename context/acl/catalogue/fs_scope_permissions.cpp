#include "context/acl/catalogue/fs_scope_permissions.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "context/acl/catalogue/fs_directory_words.hpp"
#include "context/acl/catalogue/naming_rule.hpp"

namespace vyr::context {
namespace {

struct ScopeKind {
  std::string_view identifier_suffix;
  // Patterns a variable V brings, in order; "" stands for V alone.
  std::array<std::string_view, 2> patterns;
  std::size_t pattern_count;
};

constexpr std::array<ScopeKind, 3> kKinds{{
    {"", {"", "/*"}, 2},
    {"-index", {"", ""}, 1},
    {"-recursive", {"", "/**"}, 2},
}};

PermissionEntry scope_permission(std::string_view word, const ScopeKind& kind) {
  PermissionEntry entry;
  entry.identifier = "scope-" + std::string(word) + std::string(kind.identifier_suffix);
  entry.scope_allow = std::vector<ScopeValue>{};
  for (const std::string& variable : fs_directory_variables(word)) {
    for (std::size_t i = 0; i < kind.pattern_count; ++i) {
      entry.scope_allow->push_back(ScopeValue::object({{"path", variable + std::string(kind.patterns[i])}}));
    }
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
