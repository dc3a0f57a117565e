// Resolving the program's two capabilities against the catalogue must give exactly the grants
// and plugin-wide scopes the access authority stores already resolved. The tests check what the
// resolution must be whatever the manifests list: each granted key traces back to a permission of
// its facility, no command comes twice, each core facility brings its default group.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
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
using testing::permission;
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

// The manifest that holds the commands of a facility: "core:" + word for the shell's own.
std::string manifest_key_of(std::string_view facility) {
  const std::string core = "core:" + std::string(facility);
  return catalogue().manifests.contains(core) ? core : std::string(facility);
}

std::string permission_word(std::string_view command) {
  std::string word(command);
  std::replace(word.begin(), word.end(), '_', '-');
  return word;
}

// Each granted key names a command that its facility's manifest allows through the permission
// the naming rule gives it, and that permission allows this command alone.
TEST(CapabilityResolution, EveryGrantedKeyNamesACommandOfItsFacilitysManifest) {
  const ResolvedAccess stored = build_resolved_access();
  ASSERT_FALSE(stored.allowed.empty());
  for (const auto& [key, grants] : stored.allowed) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(key.starts_with("plugin:"));
    const std::size_t bar = key.find('|');
    ASSERT_NE(bar, std::string::npos);
    const std::string_view facility = std::string_view(key).substr(7, bar - 7);
    const std::string_view command = std::string_view(key).substr(bar + 1);
    const PermissionEntry* allow = permission(manifest_key_of(facility), "allow-" + permission_word(command));
    ASSERT_NE(allow, nullptr);
    EXPECT_EQ(allow->commands_allowed, std::vector<std::string>{std::string(command)});
  }
}

// What the capabilities name, groups expanded, allows no command twice: a default group that
// names a member twice, or a facility reached both by a group and by a permission, fails here.
TEST(CapabilityResolution, NoCommandIsGrantedTwice) {
  std::map<std::string, int> times;
  for (const Capability& capability : kCapabilities) {
    for (const std::string_view qualified : capability.permissions) {
      const std::vector<ResolvedPermission> resolved = expand_permissions(catalogue(), "", qualified);
      EXPECT_FALSE(resolved.empty()) << qualified << " names nothing";
      for (const ResolvedPermission& permission : resolved) {
        for (const std::string& command : permission.entry->commands_allowed) {
          ++times["plugin:" + facility_of(permission.manifest_key) + "|" + command];
        }
      }
    }
  }
  ASSERT_FALSE(times.empty());
  for (const auto& [key, count] : times) EXPECT_EQ(count, 1) << key;
}

// The core default group brings each core facility's default group, no more: each core facility
// is granted what its manifest's default group allows, the window facility `set_title` besides.
TEST(CapabilityResolution, EachCoreFacilityIsGrantedItsManifestsDefaultGroup) {
  const Resolution resolution = resolve(kCapabilities);
  int core_facilities = 0;
  for (const auto& [manifest_key, held] : catalogue().manifests) {
    if (!manifest_key.starts_with("core:")) continue;
    ++core_facilities;
    SCOPED_TRACE(manifest_key);
    const std::string prefix = "plugin:" + facility_of(manifest_key) + "|";
    std::set<std::string> expected;
    for (const ResolvedPermission& member : expand_permissions(catalogue(), manifest_key, "default")) {
      for (const std::string& command : member.entry->commands_allowed) expected.insert(prefix + command);
    }
    if (manifest_key == "core:window") expected.insert(prefix + "set_title");
    std::set<std::string> granted;
    for (const auto& [key, windows] : resolution.grants) {
      if (key.starts_with(prefix)) granted.insert(key);
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(granted, expected);
  }
  EXPECT_EQ(core_facilities, 9);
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
