/*
 * Resolves identifiers against the catalogue and flattens groups into permissions. `locate` does
 * one step, picking the manifest and then the item; `expand_into` repeats it for each group
 * member, passing on the key of the manifest where the group was found. Results are views and
 * pointers into the catalogue, so the entries they refer to must outlive them.
 */
#include "context/acl/catalogue/catalogue_lookup.hpp"

namespace vyr::context {
namespace {

struct Located {
  std::string_view manifest_key;
  CatalogueItem item;
};

std::optional<Located> locate(const PermissionCatalogue& catalogue, std::string_view manifest_key,
                              std::string_view identifier) {
  const QualifiedIdentifier name = split_qualified(identifier);
  const auto manifest = catalogue.manifests.find(name.manifest_key.value_or(manifest_key));
  if (manifest == catalogue.manifests.end()) return std::nullopt;
  // The stored key is used because the one looked up may be a view into the caller's own text.
  const std::string_view key = manifest->first;
  const PermissionManifest& found = manifest->second;

  // `default` is settled first, so a permission or group stored under that name is never reached;
  // a permission likewise wins over a group of the same name.
  if (name.identifier == "default") {
    if (!found.default_group) return std::nullopt;
    return Located{key, &*found.default_group};
  }
  if (const auto permission = found.permissions.find(name.identifier); permission != found.permissions.end()) {
    return Located{key, &permission->second};
  }
  if (const auto group = found.groups.find(name.identifier); group != found.groups.end()) {
    return Located{key, &group->second};
  }
  return std::nullopt;
}

// Groups must not contain themselves, directly or through others, because the recursion ends only
// at permissions, empty groups and names that resolve to nothing. A permission reached by two
// paths appears twice.
void expand_into(const PermissionCatalogue& catalogue, std::string_view manifest_key, std::string_view identifier,
                 std::vector<ResolvedPermission>& out) {
  const std::optional<Located> located = locate(catalogue, manifest_key, identifier);
  if (!located) return;
  if (const auto* const* entry = std::get_if<const PermissionEntry*>(&located->item)) {
    out.push_back({located->manifest_key, *entry});
    return;
  }
  for (const std::string& member : std::get<const PermissionGroup*>(located->item)->members) {
    expand_into(catalogue, located->manifest_key, member, out);
  }
}

}  // namespace

QualifiedIdentifier split_qualified(std::string_view text) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) return {std::nullopt, text};
  return {text.substr(0, colon), text.substr(colon + 1)};
}

std::optional<CatalogueItem> find_catalogue_item(const PermissionCatalogue& catalogue, std::string_view manifest_key,
                                                 std::string_view identifier) {
  std::optional<Located> located = locate(catalogue, manifest_key, identifier);
  if (!located) return std::nullopt;
  return located->item;
}

std::vector<ResolvedPermission> expand_permissions(const PermissionCatalogue& catalogue, std::string_view manifest_key,
                                                   std::string_view identifier) {
  std::vector<ResolvedPermission> out;
  expand_into(catalogue, manifest_key, identifier, out);
  return out;
}

}  // namespace vyr::context
