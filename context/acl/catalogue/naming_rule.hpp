#pragma once
// The rule most manifests are made by: for every command c an "allow-" and a "deny-" permission
// whose identifier is c with each "_" turned into "-".
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "context/acl/catalogue/permission_manifest.hpp"

namespace vyr::context {

std::string permission_suffix(std::string_view command);
std::string allow_identifier(std::string_view command);

PermissionEntry allow_permission(std::string_view command);
PermissionEntry deny_permission(std::string_view command);

// A permission that holds only its identifier: no commands, no scope objects.
PermissionEntry named_permission(std::string_view identifier);

// A permission under its own identifier with the given allowed commands, denying nothing.
PermissionEntry permission_allowing(std::string_view identifier, std::initializer_list<std::string_view> commands);

void insert_permission_entry(PermissionMap& permissions, PermissionEntry entry);

// The "allow-" run, then the "deny-" run, each in the order of the commands.
void insert_rule_permissions(PermissionMap& permissions, std::span<const std::string_view> commands);

PermissionGroup make_default_group(std::vector<std::string> members);

// A manifest made by the rule alone: its permissions and its default group, no named groups.
PermissionManifest build_rule_manifest(std::span<const std::string_view> commands,
                                       std::vector<std::string> default_members);

}  // namespace vyr::context
