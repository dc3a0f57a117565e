#pragma once
// The three insert operations the catalogue is built with: an ordinary ordered-map insert by
// key that replaces what was there and hands the earlier value back.
#include <optional>
#include <string>

#include "context/acl/catalogue/permission_catalogue.hpp"

namespace vyr::context {

std::optional<PermissionEntry> insert_permission(PermissionMap& permissions, std::string identifier,
                                                 PermissionEntry entry);
std::optional<PermissionGroup> insert_group(GroupMap& groups, std::string identifier, PermissionGroup group);
std::optional<PermissionManifest> insert_manifest(PermissionCatalogue& catalogue, std::string key,
                                                  PermissionManifest manifest);

}  // namespace vyr::context
