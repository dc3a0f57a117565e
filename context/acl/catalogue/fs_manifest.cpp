// The file-system facility's manifest: the command permissions with their four departures from
// the naming rule, the capability permissions the directory groups pair with places, the scope
// permissions and the groups.
#include <array>
#include <string_view>

#include "context/acl/catalogue/fs_groups.hpp"
#include "context/acl/catalogue/fs_scope_permissions.hpp"
#include "context/acl/catalogue/manifest_builders.hpp"
#include "context/acl/catalogue/naming_rule.hpp"

namespace vyr::context {
namespace {

// Reading lines needs its continuation and writing a file needs the handle commands; the deny
// counterparts stay single.
PermissionEntry fs_allow_permission(std::string_view command) {
  // `read_text_file_lines_next` also gets an allow permission of its own through the last line,
  // since it is in the command list too.
  if (command == "read_text_file_lines") {
    return permission_allowing("allow-read-text-file-lines", {"read_text_file_lines", "read_text_file_lines_next"});
  }
  if (command == "write_file") return permission_allowing("allow-write-file", {"write_file", "open", "write"});
  return allow_permission(command);
}

// Each of the 25 commands is used twice, giving 25 allow and 25 deny entries, and the two web view
// denials bring the total to 52.
void insert_command_permissions(PermissionMap& permissions) {
  static constexpr std::array<std::string_view, 25> commands{
      "copy_file",
      "create",
      "exists",
      "fstat",
      "ftruncate",
      "lstat",
      "mkdir",
      "open",
      "read",
      "read_dir",
      "read_file",
      "read_text_file",
      "read_text_file_lines",
      "read_text_file_lines_next",
      "remove",
      "rename",
      "seek",
      "size",
      "stat",
      "truncate",
      "unwatch",
      "watch",
      "write",
      "write_file",
      "write_text_file",
  };
  for (const std::string_view command : commands) insert_permission_entry(permissions, fs_allow_permission(command));
  for (const std::string_view command : commands) insert_permission_entry(permissions, deny_permission(command));

  // Denials of the web view's own data folders, named by no command.
  insert_permission_entry(permissions, named_permission("deny-webview-data-linux"));
  // Both denial names are members of the `deny-default` group in fs_groups.cpp; renaming one only
  // here would make that member resolve to nothing and vanish from the expansion.
  insert_permission_entry(permissions, named_permission("deny-webview-data-windows"));
}

// The scope names in two of these lists are stored as command names, as the manifest has them.
void insert_capability_permissions(PermissionMap& permissions) {
  // Only group members are expanded, so a lookup returns this as a single entry and does not
  // follow `scope-app-index` to a scope permission.
  insert_permission_entry(permissions, permission_allowing("create-app-specific-dirs", {"mkdir", "scope-app-index"}));
  // This is `read-files` plus `read_dir`, `watch` and `unwatch`. The `-read` and `-read-recursive`
  // directory groups pair it with a scope, so a command added here reaches the groups of all 25
  // directory words.
  insert_permission_entry(
      permissions, permission_allowing("read-all", {"read_dir", "read_file", "read", "open", "read_text_file",
                                                    "read_text_file_lines", "read_text_file_lines_next", "seek", "stat",
                                                    "lstat", "fstat", "exists", "watch", "unwatch"}));
  insert_permission_entry(permissions,
                          permission_allowing("read-app-specific-dirs-recursive",
                                              {"read_dir", "read_file", "read_text_file", "read_text_file_lines",
                                               "read_text_file_lines_next", "exists", "scope-app-recursive"}));
  insert_permission_entry(permissions,
                          permission_allowing("read-dirs", {"read_dir", "stat", "lstat", "fstat", "exists"}));
  insert_permission_entry(
      permissions,
      permission_allowing("read-files", {"read_file", "read", "open", "read_text_file", "read_text_file_lines",
                                         "read_text_file_lines_next", "seek", "stat", "lstat", "fstat", "exists"}));
  // Equals `read-dirs` plus `size`, and is the capability half of the `-meta` and
  // `-meta-recursive` groups.
  insert_permission_entry(permissions,
                          permission_allowing("read-meta", {"read_dir", "stat", "lstat", "fstat", "exists", "size"}));
  insert_permission_entry(permissions, named_permission("scope"));
  // The ten commands are the nine of `write-files` plus `mkdir`. The directory write groups use
  // this one, so they cover making directories as well.
  insert_permission_entry(
      permissions, permission_allowing("write-all", {"mkdir", "create", "copy_file", "remove", "rename", "truncate",
                                                     "ftruncate", "write", "write_file", "write_text_file"}));
  insert_permission_entry(permissions,
                          permission_allowing("write-files", {"create", "copy_file", "remove", "rename", "truncate",
                                                              "ftruncate", "write", "write_file", "write_text_file"}));
}

}  // namespace

// Groups store names, not pointers, so they may be built before or after the permissions. What
// matters is that all land in one manifest: a member such as `scope-audio-index` is looked up
// where its group is held, and one that is not found there is dropped without an error.
PermissionManifest build_fs_manifest() {
  PermissionManifest manifest;
  insert_command_permissions(manifest.permissions);
  insert_capability_permissions(manifest.permissions);
  insert_fs_scope_permissions(manifest.permissions);
  manifest.groups = build_fs_groups();
  // Expanding `default` yields the two app permissions, then follows `deny-default` to
  // `deny-webview-data-linux` and `deny-webview-data-windows`, four entries in all.
  manifest.default_group =
      make_default_group({"create-app-specific-dirs", "read-app-specific-dirs-recursive", "deny-default"});
  return manifest;
}

}  // namespace vyr::context
