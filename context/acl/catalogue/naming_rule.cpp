/*
 * Turns command names into permission entries and whole manifests. The entry makers fill in an
 * identifier and at most one command list, insert_permission_entry files an entry under its own
 * identifier, and build_rule_manifest joins both steps with a default group. Manifests that need
 * more than the rule start from its result and insert further entries.
 */
#include "context/acl/catalogue/naming_rule.hpp"

#include <algorithm>
#include <utility>

#include "context/acl/catalogue/catalogue_insert.hpp"

namespace vyr::context {

std::string permission_suffix(std::string_view command) {
  std::string suffix(command);
  std::replace(suffix.begin(), suffix.end(), '_', '-');
  return suffix;
}

std::string allow_identifier(std::string_view command) { return "allow-" + permission_suffix(command); }

PermissionEntry allow_permission(std::string_view command) {
  PermissionEntry entry;
  entry.identifier = allow_identifier(command);
  // The list keeps the command's own spelling while the identifier is hyphenated: open_url is
  // stored as open_url under allow-open-url.
  entry.commands_allowed.emplace_back(command);
  return entry;
}

PermissionEntry deny_permission(std::string_view command) {
  PermissionEntry entry;
  entry.identifier = "deny-" + permission_suffix(command);
  entry.commands_denied.emplace_back(command);
  return entry;
}

PermissionEntry named_permission(std::string_view identifier) {
  PermissionEntry entry;
  entry.identifier = identifier;
  return entry;
}

PermissionEntry permission_allowing(std::string_view identifier, std::initializer_list<std::string_view> commands) {
  PermissionEntry entry = named_permission(identifier);
  entry.commands_allowed.assign(commands.begin(), commands.end());
  return entry;
}

void insert_permission_entry(PermissionMap& permissions, PermissionEntry entry) {
  // The key is a copy because the entry, identifier included, is moved away in the next statement.
  std::string key = entry.identifier;
  insert_permission(permissions, std::move(key), std::move(entry));
}

void insert_rule_permissions(PermissionMap& permissions, std::span<const std::string_view> commands) {
  for (const std::string_view command : commands) insert_permission_entry(permissions, allow_permission(command));
  for (const std::string_view command : commands) insert_permission_entry(permissions, deny_permission(command));
}

PermissionGroup make_default_group(std::vector<std::string> members) {
  // The description stays empty, and the members are stored in the given order without a check
  // that such permissions exist.
  return PermissionGroup{"default", "", std::move(members)};
}

PermissionManifest build_rule_manifest(std::span<const std::string_view> commands,
                                       std::vector<std::string> default_members) {
  PermissionManifest manifest;
  insert_rule_permissions(manifest.permissions, commands);
  manifest.default_group = make_default_group(std::move(default_members));
  return manifest;
}

}  // namespace vyr::context
