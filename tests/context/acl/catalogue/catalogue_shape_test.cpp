// Sizes, key orders and the fields every entry of the catalogue leaves absent.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue_fixture.hpp"

namespace vyr::context {
namespace {

using testing::catalogue;
using ::testing::ElementsAre;
using testing::keys_of;
using testing::manifest;

TEST(CatalogueShape, HoldsTheSeventeenManifestsInByteOrderOfTheirKeys) {
  EXPECT_THAT(keys_of(catalogue().manifests),
              ElementsAre("core", "core:app", "core:event", "core:image", "core:menu", "core:path", "core:resources",
                          "core:tray", "core:webview", "core:window", "deep-link", "dialog", "fs", "opener", "process",
                          "updater", "window-state"));
}

// The totals match the column sums of the table in the next test, where all 151 named groups
// belong to fs. A permission added to the catalogue changes the numbers in both places.
TEST(CatalogueShape, Counts497PermissionsSeventeenDefaultGroupsAnd151NamedGroups) {
  std::size_t permissions = 0;
  std::size_t default_groups = 0;
  std::size_t groups = 0;
  for (const auto& [key, held] : catalogue().manifests) {
    permissions += held.permissions.size();
    default_groups += held.default_group ? 1U : 0U;
    groups += held.groups.size();
  }
  EXPECT_EQ(permissions, 497U);
  EXPECT_EQ(default_groups, 17U);
  EXPECT_EQ(groups, 151U);
}

// Where a manifest has one allow- and one deny- permission for each command, the permissions are
// twice the commands, as in core:app with 14 and 28. opener has 7 for 3 commands because
// allow-default-urls names URLs instead, and fs has far more because of its scope and combined
// permissions.
TEST(CatalogueShape, EachManifestHoldsItsCommandsPermissionsGroupsAndDefaultMembers) {
  struct Row {
    std::string_view key;
    std::size_t commands;  // commands a single-command deny- permission names
    std::size_t permissions;
    std::size_t groups;
    std::size_t default_members;
  };
  const Row rows[] = {
      {"core", 0, 0, 0, 9},           {"core:app", 14, 28, 0, 7},
      {"core:event", 4, 8, 0, 4},     {"core:image", 5, 10, 0, 5},
      {"core:menu", 22, 44, 0, 22},   {"core:path", 8, 16, 0, 8},
      {"core:resources", 1, 2, 0, 1}, {"core:tray", 11, 22, 0, 11},
      {"core:webview", 18, 36, 0, 4}, {"core:window", 76, 152, 0, 26},
      {"deep-link", 4, 8, 0, 1},      {"dialog", 5, 10, 0, 5},
      {"fs", 25, 136, 151, 3},        {"opener", 3, 7, 0, 3},
      {"process", 2, 4, 0, 2},        {"updater", 4, 8, 0, 4},
      {"window-state", 3, 6, 0, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.key));
    const PermissionManifest& held = manifest(row.key);
    // Counts the commands through their deny- permissions. In fs, 27 keys start with deny-, but
    // deny-webview-data-linux and deny-webview-data-windows deny no command, so the size condition
    // leaves 25.
    const auto commands = std::count_if(held.permissions.begin(), held.permissions.end(), [](const auto& item) {
      return item.first.starts_with("deny-") && item.second.commands_denied.size() == 1;
    });
    // count_if returns a signed number; the cast avoids comparing it with an unsigned one.
    EXPECT_EQ(static_cast<std::size_t>(commands), row.commands);
    EXPECT_EQ(held.permissions.size(), row.permissions);
    EXPECT_EQ(held.groups.size(), row.groups);
    // Stops the test before the next line would read an absent group.
    ASSERT_TRUE(held.default_group.has_value());
    EXPECT_EQ(held.default_group->members.size(), row.default_members);
    EXPECT_FALSE(held.scope_schema.has_value());
  }
}

// Many positions mark borders between runs of keys, so a key added or lost shifts a border and
// shows roughly where. In core:window the allow- keys fill 1 to 76 and the deny- keys 77 to 152.
TEST(CatalogueShape, PermissionsStandAtTheirPlacesInIterationOrder) {
  struct Row {
    std::string_view manifest;
    std::size_t position;  // counted from 1
    std::string_view identifier;
  };
  const Row rows[] = {
      {"core:app", 1, "allow-app-hide"},
      {"core:app", 13, "allow-shell-version"},
      {"core:app", 14, "allow-version"},
      {"core:app", 28, "deny-version"},
      {"core:event", 1, "allow-emit"},
      {"core:event", 8, "deny-unlisten"},
      {"core:menu", 1, "allow-append"},
      {"core:menu", 22, "allow-text"},
      {"core:menu", 23, "deny-append"},
      {"core:menu", 44, "deny-text"},
      {"core:resources", 1, "allow-close"},
      {"core:resources", 2, "deny-close"},
      {"core:webview", 1, "allow-clear-all-browsing-data"},
      {"core:webview", 36, "deny-webview-size"},
      {"core:window", 1, "allow-available-monitors"},
      {"core:window", 76, "allow-unminimize"},
      {"core:window", 77, "deny-available-monitors"},
      {"core:window", 152, "deny-unminimize"},
      {"fs", 1, "allow-copy-file"},
      {"fs", 25, "allow-write-text-file"},
      {"fs", 26, "create-app-specific-dirs"},
      {"fs", 27, "deny-copy-file"},
      {"fs", 53, "deny-write-text-file"},
      {"fs", 54, "read-all"},
      {"fs", 59, "scope"},
      {"fs", 60, "scope-app"},
      {"fs", 134, "scope-video-recursive"},
      {"fs", 135, "write-all"},
      {"fs", 136, "write-files"},
      {"opener", 1, "allow-default-urls"},
      {"opener", 7, "deny-reveal-item-in-dir"},
      {"window-state", 1, "allow-filename"},
      {"window-state", 6, "deny-save-window-state"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.manifest) + " #" + std::to_string(row.position));
    const std::vector<std::string> keys = keys_of(manifest(row.manifest).permissions);
    ASSERT_LE(row.position, keys.size());
    // Positions start at 1 and the vector at 0. The check above keeps this index inside the
    // vector.
    EXPECT_EQ(keys[row.position - 1], row.identifier);
  }
}

// A key that extends another comes right after it, and "-" sorts below every letter.
TEST(CatalogueShape, AKeyThatIsAPrefixComesDirectlyBeforeItsExtensions) {
  // Tells which map a row looks in. Rows for Manifests leave the manifest field empty, since that
  // map does not sit inside a manifest.
  enum class In { Manifests, Permissions, Groups };
  struct Row {
    In in;
    std::string_view manifest;
    std::string_view key;
    std::string_view next;
  };
  // These neighbours catch an order that skips or misplaces the hyphen: scope-app-recursive comes
  // before scope-appcache because "-" sorts below "c", and allow-set-max-size before
  // allow-set-maximizable because "-" sorts below "i".
  const Row rows[] = {
      {In::Manifests, "", "core", "core:app"},
      {In::Manifests, "", "core:webview", "core:window"},
      {In::Manifests, "", "core:window", "deep-link"},
      {In::Permissions, "core:menu", "allow-remove", "allow-remove-at"},
      {In::Permissions, "core:menu", "allow-set-as-window-menu", "allow-set-as-windows-menu-for-nsapp"},
      {In::Permissions, "core:window", "allow-set-size", "allow-set-size-constraints"},
      {In::Permissions, "core:window", "allow-set-title", "allow-set-title-bar-style"},
      {In::Permissions, "core:window", "allow-set-focus", "allow-set-focusable"},
      {In::Permissions, "core:window", "allow-set-max-size", "allow-set-maximizable"},
      {In::Permissions, "core:window", "allow-set-min-size", "allow-set-minimizable"},
      {In::Permissions, "fs", "deny-watch", "deny-webview-data-linux"},
      {In::Permissions, "fs", "deny-webview-data-windows", "deny-write"},
      {In::Permissions, "fs", "scope", "scope-app"},
      {In::Permissions, "fs", "scope-app-recursive", "scope-appcache"},
      {In::Permissions, "fs", "scope-applocaldata-recursive", "scope-applog"},
      {In::Permissions, "fs", "scope-localdata-recursive", "scope-log"},
      {In::Permissions, "fs", "scope-temp-recursive", "scope-template"},
      {In::Permissions, "fs", "scope-video-recursive", "write-all"},
      {In::Groups, "fs", "allow-app-write-recursive", "allow-appcache-meta"},
      {In::Groups, "fs", "allow-applocaldata-write-recursive", "allow-applog-meta"},
      {In::Groups, "fs", "allow-localdata-write-recursive", "allow-log-meta"},
      {In::Groups, "fs", "allow-temp-write-recursive", "allow-template-meta"},
      {In::Groups, "fs", "allow-home-meta", "allow-home-meta-recursive"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.key));
    std::vector<std::string> keys;
    switch (row.in) {
      case In::Manifests:
        keys = keys_of(catalogue().manifests);
        break;
      case In::Permissions:
        keys = keys_of(manifest(row.manifest).permissions);
        break;
      case In::Groups:
        keys = keys_of(manifest(row.manifest).groups);
        break;
    }
    const auto at = std::find(keys.begin(), keys.end(), row.key);
    ASSERT_NE(at, keys.end());
    // at + 1 may be formed only because at is known not to be the end; this second check then
    // allows reading through it.
    ASSERT_NE(at + 1, keys.end());
    EXPECT_EQ(*(at + 1), row.next);
  }
}

// The identifier repeats the key, so code that holds just an entry, as after an expansion, can
// still name it. A permission without a description has an empty optional, while a group has an
// empty string instead.
TEST(CatalogueShape, EveryEntryIsStoredUnderItsIdentifierWithItsOptionalFieldsAbsent) {
  for (const auto& [manifest_key, held] : catalogue().manifests) {
    for (const auto& [key, entry] : held.permissions) {
      SCOPED_TRACE(manifest_key + " " + key);
      EXPECT_EQ(entry.identifier, key);
      EXPECT_FALSE(entry.description.has_value());
      EXPECT_FALSE(entry.scope_deny.has_value());
      EXPECT_FALSE(entry.platforms.has_value());
      EXPECT_FALSE(entry.version.has_value());
    }
    for (const auto& [key, group] : held.groups) {
      SCOPED_TRACE(manifest_key + " group " + key);
      EXPECT_EQ(group.identifier, key);
      EXPECT_EQ(group.description, "");
    }
    // The default group lives in its own field; another one among the named groups would leave two
    // candidates for the name "default".
    EXPECT_FALSE(held.groups.contains("default")) << manifest_key;
    ASSERT_TRUE(held.default_group.has_value()) << manifest_key;
    EXPECT_EQ(held.default_group->identifier, "default");
    EXPECT_EQ(held.default_group->description, "");
  }
}

// Only the file-system scope permissions and the opener's URL permission carry scope objects,
// each a map with the single text key of its facility, and none of them allows a command.
TEST(CatalogueShape, ScopeObjectsAppearOnlyWhereThePlacesAreNamed) {
  std::size_t carriers = 0;
  for (const auto& [manifest_key, held] : catalogue().manifests) {
    for (const auto& [key, entry] : held.permissions) {
      SCOPED_TRACE(manifest_key + " " + key);
      // The hyphen in "scope-" counts: the fs permission named just "scope" carries no scope
      // objects and falls outside this condition.
      const bool named_place = (manifest_key == "fs" && key.starts_with("scope-")) ||
                               (manifest_key == "opener" && key == "allow-default-urls");
      // Catches both a missing scope and an unexpected one, and stops the test before an absent
      // scope is read below.
      ASSERT_EQ(entry.scope_allow.has_value(), named_place);
      if (!named_place) continue;
      ++carriers;
      EXPECT_FALSE(entry.scope_allow->empty());
      // The capability resolution test gathers scope objects only from permissions that allow no
      // command, so a carrier with commands would drop out of the facility scopes there.
      EXPECT_TRUE(entry.commands_allowed.empty());
      EXPECT_TRUE(entry.commands_denied.empty());
      const std::string scope_key = manifest_key == "fs" ? "path" : "url";
      for (const ScopeValue& object : *entry.scope_allow) {
        ASSERT_TRUE(object.is_object());
        EXPECT_EQ(object.size(), 1U);
        // Has to come before at(), which needs the key to be present.
        ASSERT_TRUE(object.contains(scope_key)) << object.dump();
        EXPECT_TRUE(object.at(scope_key).is_string());
      }
    }
  }
  // In fs the keys at positions 60 to 134 start with "scope-", which makes 75, and the opener adds
  // one.
  EXPECT_EQ(carriers, 76U);
}

}  // namespace
}  // namespace vyr::context
