/*
 * Crosses each directory word with the six rows of `kRows` and adds `deny-default`, giving 25 * 6
 * + 1 = 151 groups. Members are bare names, resolved only at lookup in the manifest that holds the
 * group, so the permissions must exist there under the same spelling.
 */
#include "context/acl/catalogue/fs_groups.hpp"

#include <array>
#include <string>
#include <string_view>

#include "context/acl/catalogue/catalogue_insert.hpp"
#include "context/acl/catalogue/fs_directory_words.hpp"

namespace vyr::context {
namespace {

struct DirectoryGroupRow {
  std::string_view identifier_suffix;
  std::string_view capability;
  std::string_view scope_suffix;
};

// The plain metadata group takes the index scope; plain read and write take the folder with its
// direct entries.
constexpr std::array<DirectoryGroupRow, 6> kRows{{
    {"-meta", "read-meta", "-index"},
    {"-meta-recursive", "read-meta", "-recursive"},
    {"-read", "read-all", ""},
    {"-read-recursive", "read-all", "-recursive"},
    {"-write", "write-all", ""},
    {"-write-recursive", "write-all", "-recursive"},
}};

void insert_group_entry(GroupMap& groups, PermissionGroup group) {
  // Copied before `group` is moved from, so the map key and the stored identifier agree.
  std::string key = group.identifier;
  insert_group(groups, std::move(key), std::move(group));
}

}  // namespace

GroupMap build_fs_groups() {
  GroupMap groups;
  for (const std::string_view word : fs_directory_words()) {
    for (const DirectoryGroupRow& row : kRows) {
      const std::string dir(word);
      // For `audio` and the first row this is `allow-audio-meta` with members `read-meta` and
      // `scope-audio-index`.
      insert_group_entry(
          groups, PermissionGroup{"allow-" + dir + std::string(row.identifier_suffix),
                                  "",
                                  {std::string(row.capability), "scope-" + dir + std::string(row.scope_suffix)}});
    }
  }
  insert_group_entry(groups,
                     PermissionGroup{"deny-default", "", {"deny-webview-data-linux", "deny-webview-data-windows"}});
  return groups;
}

}  // namespace vyr::context
