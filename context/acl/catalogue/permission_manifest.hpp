#pragma once
// One facility's part of the catalogue. The default group lives in its own field and is never a
// key of the group map.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "context/acl/catalogue/permission_entry.hpp"
#include "context/acl/catalogue/permission_group.hpp"
#include "context/acl/scope_value.hpp"

namespace vyr::context {

// std::less on text compares bytes as unsigned char, a prefix first: the order every map of the
// catalogue keeps.
using PermissionMap = std::map<std::string, PermissionEntry, std::less<>>;
using GroupMap = std::map<std::string, PermissionGroup, std::less<>>;

struct PermissionManifest {
  std::optional<PermissionGroup> default_group;
  PermissionMap permissions;
  GroupMap groups;
  std::optional<ScopeValue> scope_schema;

  bool operator==(const PermissionManifest&) const = default;
};

}  // namespace vyr::context
