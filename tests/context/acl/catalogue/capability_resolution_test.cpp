// Resolving the program's two capabilities against the catalogue must give exactly the grants
// and plugin-wide scopes the access authority stores already resolved.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue_fixture.hpp"
#include "context/acl/catalogue/catalogue_lookup.hpp"
#include "context/acl/resolved_access.hpp"

namespace vyr::context {
namespace {

using testing::catalogue;
using testing::keys_of;
using Patterns = std::vector<std::string>;

// The permission names are views into string literals, which live for the whole run; a view of a
// temporary string must not be stored here.
struct Capability {
  Patterns windows;
  std::vector<std::string_view> permissions;
};

struct Resolution {
  std::map<std::string, Patterns> grants;
  std::map<std::string, std::vector<ScopeValue>> plugin_scopes;
};

// Manifest keys of the core carry a prefix that command keys do not have: "core:window" becomes
// "window", while "fs" stays as it is, and so does "core", which has no colon.
std::string facility_of(std::string_view manifest_key) {
  constexpr std::string_view core = "core:";
  return std::string(manifest_key.starts_with(core) ? manifest_key.substr(core.size()) : manifest_key);
}

// Walks each capability's permissions, expands groups down to single permissions and files each
// result under its command key or its facility's scope. A name the catalogue does not hold expands
// to nothing without an error, so a misspelt permission shows only as a missing key or place in
// the comparisons. The manifest key passed is empty because each listed name carries its own.
Resolution resolve(const std::vector<Capability>& capabilities) {
  Resolution out;
  for (const Capability& capability : capabilities) {
    for (const std::string_view qualified : capability.permissions) {
      for (const ResolvedPermission& resolved : expand_permissions(catalogue(), "", qualified)) {
        const std::string facility = facility_of(resolved.manifest_key);
        for (const std::string& command : resolved.entry->commands_allowed) {
          Patterns& windows = out.grants["plugin:" + facility + "|" + command];
          // Patterns are appended without removing repeats. If a second permission granted the
          // same command, the list would become main, window-*, main, window-*, and the tests that
          // expect exact lists would fail.
          windows.insert(windows.end(), capability.windows.begin(), capability.windows.end());
        }
        // A permission that allows no command but names places widens its whole facility.
        // opener:default has three members: two bring commands and the third brings the four URL
        // patterns. The scope entry is created inside this branch so that a facility without
        // places gets no empty one, which the count of two facilities below relies on.
        if (resolved.entry->commands_allowed.empty() && resolved.entry->scope_allow) {
          auto& scope = out.plugin_scopes[facility];
          scope.insert(scope.end(), resolved.entry->scope_allow->begin(), resolved.entry->scope_allow->end());
        }
      }
    }
  }
  return out;
}

// Order matters in the first list: the fs scope permissions are expanded as written, home,
// document, download, desktop, and the scope test expects the paths in that order. window-state
// stands apart because its windows differ.
const std::vector<Capability> kCapabilities = {
    {{"main", "window-*"},
     {"core:default", "core:window:allow-set-title", "dialog:allow-ask", "dialog:allow-message", "dialog:allow-open",
      "dialog:allow-save", "fs:allow-read-text-file", "fs:allow-write-text-file", "fs:scope-home-recursive",
      "fs:scope-document-recursive", "fs:scope-download-recursive", "fs:scope-desktop-recursive", "opener:default",
      "updater:default", "deep-link:default", "process:allow-restart"}},
    {{"main"}, {"window-state:default"}},
};

// The rows are sorted by the finished key, not by facility name. window-state precedes window
// because the hyphen in "plugin:window-state|" sorts below the bar in "plugin:window|". A new
// command has to be placed by the same rule, since the keys are compared in order.
std::vector<std::string> expected_grant_keys() {
  const std::vector<std::pair<std::string_view, std::vector<std::string_view>>> by_facility = {
      {"app",
       {"bundle_type", "identifier", "name", "register_listener", "remove_listener", "shell_version", "version"}},
      {"deep-link", {"get_current"}},
      {"dialog", {"ask", "message", "open", "save"}},
      {"event", {"emit", "emit_to", "listen", "unlisten"}},
      {"fs", {"read_text_file", "write_text_file"}},
      {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
      {"menu",
       {"append",
        "create_default",
        "get",
        "insert",
        "is_checked",
        "is_enabled",
        "items",
        "new",
        "popup",
        "prepend",
        "remove",
        "remove_at",
        "set_accelerator",
        "set_as_app_menu",
        "set_as_help_menu_for_nsapp",
        "set_as_window_menu",
        "set_as_windows_menu_for_nsapp",
        "set_checked",
        "set_enabled",
        "set_icon",
        "set_text",
        "text"}},
      {"opener", {"open_url", "reveal_item_in_dir"}},
      {"path", {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"}},
      {"process", {"restart"}},
      {"resources", {"close"}},
      {"tray",
       {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_menu",
        "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"}},
      {"updater", {"check", "download", "download_and_install", "install"}},
      {"webview", {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
      {"window-state", {"filename", "restore_state", "save_window_state"}},
      {"window",
       {"available_monitors",
        "current_monitor",
        "cursor_position",
        "get_all_windows",
        "inner_position",
        "inner_size",
        "internal_toggle_maximize",
        "is_always_on_top",
        "is_closable",
        "is_decorated",
        "is_enabled",
        "is_focused",
        "is_fullscreen",
        "is_maximizable",
        "is_maximized",
        "is_minimizable",
        "is_minimized",
        "is_resizable",
        "is_visible",
        "monitor_from_point",
        "outer_position",
        "outer_size",
        "primary_monitor",
        "scale_factor",
        "set_title",
        "theme",
        "title"}},
  };
  std::vector<std::string> keys;
  for (const auto& [facility, commands] : by_facility) {
    for (const std::string_view command : commands) {
      keys.push_back("plugin:" + std::string(facility) + "|" + std::string(command));
    }
  }
  return keys;
}

// Of the 106 keys, 27 belong to window: the 26 from its default group and set_title, which is
// named separately.
TEST(CapabilityResolution, GrantsThe106CommandKeysInByteOrder) {
  const Resolution resolution = resolve(kCapabilities);
  EXPECT_EQ(keys_of(resolution.grants), expected_grant_keys());
  EXPECT_EQ(resolution.grants.size(), 106U);
}

TEST(CapabilityResolution, GrantsTheWindowStateKeysToMainAloneAndEveryOtherKeyToBothPatterns) {
  // Binding the loop to a member of the returned temporary keeps the whole Resolution alive until
  // the loop ends.
  for (const auto& [key, windows] : resolve(kCapabilities).grants) {
    SCOPED_TRACE(key);
    if (key.starts_with("plugin:window-state|")) {
      EXPECT_EQ(windows, Patterns{"main"});
    } else {
      // The extra parentheses keep the preprocessor from reading the comma inside the braces as a
      // macro argument separator.
      EXPECT_EQ(windows, (Patterns{"main", "window-*"}));
    }
  }
}

// Some of these keys would slip in if single permissions were replaced by a default group:
// dialog:default brings confirm and process:default brings exit.
TEST(CapabilityResolution, LeavesOutTheCommandsTheCapabilitiesDoNotName) {
  const Resolution resolution = resolve(kCapabilities);
  for (const std::string_view key :
       {"plugin:dialog|confirm", "plugin:process|exit", "plugin:window|maximize", "plugin:window|set_size",
        "plugin:fs|read_file", "plugin:fs|read_text_file_lines", "plugin:opener|open_path", "plugin:app|app_hide"}) {
    EXPECT_FALSE(resolution.grants.contains(std::string(key))) << key;
  }
}

TEST(CapabilityResolution, GathersThePlaceOnlyPermissionsIntoTheFsAndOpenerScopes) {
  const Resolution resolution = resolve(kCapabilities);
  ASSERT_EQ(resolution.plugin_scopes.size(), 2U);
  std::vector<std::string> fs_paths;
  for (const ScopeValue& object : resolution.plugin_scopes.at("fs")) fs_paths.push_back(object.at("path"));
  EXPECT_THAT(fs_paths, ::testing::ElementsAre("$HOME", "$HOME/**", "$DOCUMENT", "$DOCUMENT/**", "$DOWNLOAD",
                                               "$DOWNLOAD/**", "$DESKTOP", "$DESKTOP/**"));
  std::vector<std::string> urls;
  for (const ScopeValue& object : resolution.plugin_scopes.at("opener")) urls.push_back(object.at("url"));
  EXPECT_THAT(urls, ::testing::ElementsAre("mailto:*", "tel:*", "http://*", "https://*"));
}

// The grants the program stores are this resolution, key for key: a stored key renamed, a
// window pattern changed or a scope object reordered fails here.
TEST(CapabilityResolution, EqualsTheStoredGrantsAndScopes) {
  const Resolution resolution = resolve(kCapabilities);
  const ResolvedAccess stored = build_resolved_access();

  EXPECT_EQ(keys_of(stored.allowed), keys_of(resolution.grants));
  for (const auto& [key, grants] : stored.allowed) {
    SCOPED_TRACE(key);
    // front() on an empty vector is undefined, so a wrong count ends the test here.
    ASSERT_EQ(grants.size(), 1U);
    const CommandGrant& grant = grants.front();
    Patterns windows;
    for (const LabelPattern& pattern : grant.windows) windows.push_back(pattern.text());
    const auto resolved = resolution.grants.find(key);
    // A key missing from the resolution is compared with an empty list instead of reading through
    // end(), so the loop can report it and go on.
    EXPECT_EQ(windows, resolved == resolution.grants.end() ? Patterns{} : resolved->second);
    // No webview patterns and a default context mean that a stored grant is matched by window
    // label and holds for local pages.
    EXPECT_TRUE(grant.webviews.empty());
    EXPECT_EQ(grant.context, ExecutionContext{});
    EXPECT_FALSE(grant.scope_id.has_value());
  }
  EXPECT_TRUE(stored.denied.empty());
  EXPECT_TRUE(stored.command_scopes.empty());
  EXPECT_FALSE(stored.app_commands_checked);

  EXPECT_EQ(keys_of(stored.plugin_scopes), keys_of(resolution.plugin_scopes));
  for (const auto& [facility, scope] : stored.plugin_scopes) {
    SCOPED_TRACE(facility);
    const auto resolved = resolution.plugin_scopes.find(facility);
    ASSERT_NE(resolved, resolution.plugin_scopes.end());
    EXPECT_EQ(scope.allow, resolved->second);
    EXPECT_TRUE(scope.deny.empty());
  }
}

}  // namespace
}  // namespace vyr::context
