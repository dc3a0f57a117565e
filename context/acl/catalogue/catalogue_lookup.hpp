#pragma once
// Finding what an identifier names and what a group stands for. Nothing calls this while the
// program runs (the grants are stored resolved); it is how grants are derived and checked.
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "context/acl/catalogue/permission_catalogue.hpp"

namespace vyr::context {

// "core:app:default" -> {"core:app", "default"}; an unqualified identifier has no manifest part.
// Manifest keys may hold colons and identifiers never do, so the split is at the last colon.
struct QualifiedIdentifier {
  std::optional<std::string_view> manifest_key;
  std::string_view identifier;
};
QualifiedIdentifier split_qualified(std::string_view text);

using CatalogueItem = std::variant<const PermissionEntry*, const PermissionGroup*>;

// Resolves `identifier` as written inside the manifest `manifest_key`: a qualified identifier
// selects its own manifest; `default` names the default group. Nothing when it names nothing.
std::optional<CatalogueItem> find_catalogue_item(const PermissionCatalogue& catalogue, std::string_view manifest_key,
                                                 std::string_view identifier);

struct ResolvedPermission {
  std::string_view manifest_key;
  const PermissionEntry* entry;
};

// The permissions a permission or group stands for, in member order, groups expanded through
// their members (each resolved from the manifest that holds it). Members that name nothing
// contribute nothing.
std::vector<ResolvedPermission> expand_permissions(const PermissionCatalogue& catalogue, std::string_view manifest_key,
                                                   std::string_view identifier);

}  // namespace vyr::context
