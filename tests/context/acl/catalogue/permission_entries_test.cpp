// The commands each permission allows and denies, text for text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue_fixture.hpp"

namespace vyr::context {
namespace {

using testing::catalogue;
using testing::permission;
using Commands = std::vector<std::string>;

// Both lists are compared for each row, so an empty list is a claim too: an allow permission that
// also denied a command would fail. Order within a list counts as well.
TEST(PermissionEntries, AllowAndDenyTheirCommandsExactly) {
  struct Row {
    std::string_view manifest;
    std::string_view identifier;
    Commands allowed;
    Commands denied;
  };
  // Some pairs are not mirror images. allow-read-text-file-lines also allows
  // read_text_file_lines_next, while its deny twin names one command; allow-write-file adds open
  // and write, while deny-write-file denies write_file alone. The command lists can also hold
  // scope names, as with scope-app-index in create-app-specific-dirs, and these are compared as
  // plain text. Rows with two empty lists, such as scope-home-recursive, must name no command at
  // all.
  const Row rows[] = {
      {"core:app", "allow-version", {"version"}, {}},
      {"core:app", "allow-shell-version", {"shell_version"}, {}},
      {"core:app", "deny-fetch-data-store-identifiers", {}, {"fetch_data_store_identifiers"}},
      {"core:event", "deny-emit", {}, {"emit"}},
      {"core:event", "allow-emit-to", {"emit_to"}, {}},
      {"core:image", "allow-from-bytes", {"from_bytes"}, {}},
      {"core:menu", "allow-remove-at", {"remove_at"}, {}},
      {"core:menu", "deny-remove-at", {}, {"remove_at"}},
      {"core:menu", "allow-set-as-windows-menu-for-nsapp", {"set_as_windows_menu_for_nsapp"}, {}},
      {"core:path", "allow-resolve-directory", {"resolve_directory"}, {}},
      {"core:resources", "deny-close", {}, {"close"}},
      {"core:tray", "allow-set-show-menu-on-left-click", {"set_show_menu_on_left_click"}, {}},
      {"core:webview", "deny-set-webview-background-color", {}, {"set_webview_background_color"}},
      {"core:window", "allow-title", {"title"}, {}},
      {"core:window", "deny-title", {}, {"title"}},
      {"core:window", "allow-set-title", {"set_title"}, {}},
      {"core:window", "allow-internal-toggle-maximize", {"internal_toggle_maximize"}, {}},
      {"core:window", "deny-set-visible-on-all-workspaces", {}, {"set_visible_on_all_workspaces"}},
      {"deep-link", "allow-get-current", {"get_current"}, {}},
      {"dialog", "deny-confirm", {}, {"confirm"}},
      {"fs", "allow-read-text-file", {"read_text_file"}, {}},
      {"fs", "allow-read-text-file-lines", {"read_text_file_lines", "read_text_file_lines_next"}, {}},
      {"fs", "deny-read-text-file-lines", {}, {"read_text_file_lines"}},
      {"fs", "allow-read-text-file-lines-next", {"read_text_file_lines_next"}, {}},
      {"fs", "allow-write-file", {"write_file", "open", "write"}, {}},
      {"fs", "deny-write-file", {}, {"write_file"}},
      {"fs", "deny-webview-data-linux", {}, {}},
      {"fs", "deny-webview-data-windows", {}, {}},
      {"fs", "create-app-specific-dirs", {"mkdir", "scope-app-index"}, {}},
      {"fs",
       "read-all",
       {"read_dir", "read_file", "read", "open", "read_text_file", "read_text_file_lines", "read_text_file_lines_next",
        "seek", "stat", "lstat", "fstat", "exists", "watch", "unwatch"},
       {}},
      {"fs",
       "read-app-specific-dirs-recursive",
       {"read_dir", "read_file", "read_text_file", "read_text_file_lines", "read_text_file_lines_next", "exists",
        "scope-app-recursive"},
       {}},
      {"fs", "read-dirs", {"read_dir", "stat", "lstat", "fstat", "exists"}, {}},
      {"fs",
       "read-files",
       {"read_file", "read", "open", "read_text_file", "read_text_file_lines", "read_text_file_lines_next", "seek",
        "stat", "lstat", "fstat", "exists"},
       {}},
      {"fs", "read-meta", {"read_dir", "stat", "lstat", "fstat", "exists", "size"}, {}},
      {"fs", "scope", {}, {}},
      {"fs",
       "write-all",
       {"mkdir", "create", "copy_file", "remove", "rename", "truncate", "ftruncate", "write", "write_file",
        "write_text_file"},
       {}},
      {"fs",
       "write-files",
       {"create", "copy_file", "remove", "rename", "truncate", "ftruncate", "write", "write_file", "write_text_file"},
       {}},
      {"fs", "scope-home-recursive", {}, {}},
      {"opener", "allow-default-urls", {}, {}},
      {"opener", "deny-open-path", {}, {"open_path"}},
      {"process", "allow-restart", {"restart"}, {}},
      {"updater", "allow-download-and-install", {"download_and_install"}, {}},
      {"window-state", "deny-save-window-state", {}, {"save_window_state"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.manifest) + " " + std::string(row.identifier));
    // The lookup yields a pointer, so a row whose permission is not in the catalogue must stop at
    // the assertion below before entry is used.
    const PermissionEntry* entry = permission(row.manifest, row.identifier);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->commands_allowed, row.allowed);
    EXPECT_EQ(entry->commands_denied, row.denied);
  }
}

// Outside the four file-system departures and the opener's URL permission, "allow-x-y" allows
// exactly x_y and "deny-x-y" denies exactly x_y.
TEST(PermissionEntries, EveryOtherAllowOrDenyPermissionNamesTheOneCommandItsIdentifierSpells) {
  // Written as manifest key, slash, permission key, and matched in full. deny-read-text-file-lines
  // and deny-write-file are therefore still held to the rule, although their allow twins are
  // exempt.
  const std::vector<std::string> departures = {"fs/allow-read-text-file-lines", "fs/allow-write-file",
                                               "fs/deny-webview-data-linux", "fs/deny-webview-data-windows",
                                               "opener/allow-default-urls"};
  // Counts the permissions that reach the comparisons. Without it the test would also pass if the
  // loops skipped everything.
  std::size_t checked = 0;
  for (const auto& [manifest_key, held] : catalogue().manifests) {
    for (const auto& [key, entry] : held.permissions) {
      const bool allow = key.starts_with("allow-");
      // Names with neither prefix, such as read-all or the scope- permissions, spell no single
      // command and are passed over.
      if (!allow && !key.starts_with("deny-")) continue;
      if (std::find(departures.begin(), departures.end(), manifest_key + "/" + key) != departures.end()) continue;
      SCOPED_TRACE(manifest_key + " " + key);
      // Cuts 6 characters for allow- or 5 for deny-, then turns hyphens into underscores:
      // allow-emit-to becomes emit-to and then emit_to.
      std::string command = key.substr(allow ? 6 : 5);
      std::replace(command.begin(), command.end(), '-', '_');
      // The side that does not apply must be empty, so a permission cannot allow and deny at once.
      // Commands{command} is a list of one, which rules out further commands.
      EXPECT_EQ(entry.commands_allowed, allow ? Commands{command} : Commands{});
      EXPECT_EQ(entry.commands_denied, allow ? Commands{} : Commands{command});
      ++checked;
    }
  }
  // 166 core, 152 window, 50 file-system and 42 plugin permissions follow the rule; two of the
  // file-system ones are departures.
  EXPECT_EQ(checked, 166U + 152U + 48U + 42U);
}

}  // namespace
}  // namespace vyr::context
