// Finding what an identifier names, what a group stands for, and the replacing inserts.
#include "context/acl/catalogue/catalogue_lookup.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "catalogue_fixture.hpp"
#include "context/acl/catalogue/catalogue_insert.hpp"

namespace vyr::context {
namespace {

using testing::catalogue;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::manifest;

struct Expanded {
  std::vector<std::string> identifiers;
  std::vector<std::string> allowed;
  std::vector<std::string> denied;
  std::vector<ScopeValue> scopes;
};

// Flattens an expansion into four lists, in the order the permissions come back and with repeats
// kept. The identifiers are joined to their manifest key again, so that like-named permissions of
// two manifests stay apart.
Expanded expand(std::string_view manifest_key, std::string_view identifier) {
  Expanded out;
  for (const ResolvedPermission& resolved : expand_permissions(catalogue(), manifest_key, identifier)) {
    const PermissionEntry& entry = *resolved.entry;
    out.identifiers.push_back(std::string(resolved.manifest_key) + ":" + entry.identifier);
    out.allowed.insert(out.allowed.end(), entry.commands_allowed.begin(), entry.commands_allowed.end());
    out.denied.insert(out.denied.end(), entry.commands_denied.begin(), entry.commands_denied.end());
    if (entry.scope_allow) out.scopes.insert(out.scopes.end(), entry.scope_allow->begin(), entry.scope_allow->end());
  }
  return out;
}

// Only the last colon splits, which lets a manifest key hold a colon itself: "core:app:default"
// gives "core:app" and "default". No colon means no manifest key at all, while ":default" gives
// one that is present but empty, and the optional keeps the two cases apart.
TEST(CatalogueLookup, AQualifiedIdentifierSplitsAtItsLastColon) {
  struct Row {
    std::string_view text;
    std::optional<std::string_view> manifest_key;
    std::string_view identifier;
  };
  const Row rows[] = {
      {"core:app:default", "core:app", "default"},
      {"core:window:allow-set-title", "core:window", "allow-set-title"},
      {"fs:scope-home-recursive", "fs", "scope-home-recursive"},
      {"allow-version", std::nullopt, "allow-version"},
      {":default", "", "default"},
      {"core:", "core", ""},
      {"", std::nullopt, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.text));
    const QualifiedIdentifier split = split_qualified(row.text);
    EXPECT_EQ(split.manifest_key, row.manifest_key);
    EXPECT_EQ(split.identifier, row.identifier);
  }
}

// A manifest key inside the identifier wins over the one passed beside it: "core:app:default" is
// looked up in core:app although "core" is passed. An identifier without one is looked up in the
// manifest passed.
TEST(CatalogueLookup, FindsDefaultGroupsPermissionsAndGroupsFromTheManifestThatNamesThem) {
  const auto app_default = find_catalogue_item(catalogue(), "core", "core:app:default");
  ASSERT_TRUE(app_default.has_value());
  // Addresses are compared, so the result has to point at the catalogue's own group, not at a
  // copy. std::get throws if the item is of the other kind.
  EXPECT_EQ(std::get<const PermissionGroup*>(*app_default), &*manifest("core:app").default_group);

  const auto own_default = find_catalogue_item(catalogue(), "fs", "default");
  ASSERT_TRUE(own_default.has_value());
  EXPECT_EQ(std::get<const PermissionGroup*>(*own_default), &*manifest("fs").default_group);

  // Names do not tell the kind: deny-default is a group although it reads like a permission, and
  // read-all below is a single permission although it reads like a group.
  const auto deny_default = find_catalogue_item(catalogue(), "fs", "deny-default");
  ASSERT_TRUE(deny_default.has_value());
  EXPECT_TRUE(std::holds_alternative<const PermissionGroup*>(*deny_default));

  const auto read_all = find_catalogue_item(catalogue(), "fs", "read-all");
  ASSERT_TRUE(read_all.has_value());
  EXPECT_EQ(std::get<const PermissionEntry*>(*read_all)->identifier, "read-all");
}

// The search stays in one manifest: allow-version exists in core:app but is not found through
// core. Matching is exact in case, and the empty identifier left after "core:app:" finds nothing.
// Expanding such a name gives an empty list, not an exception.
TEST(CatalogueLookup, FindsNothingForNamesTheCatalogueDoesNotHold) {
  const struct {
    std::string_view manifest_key;
    std::string_view identifier;
  } rows[] = {
      {"fs", "allow-nothing"},
      {"core", "allow-version"},
      {"nowhere", "default"},
      {"core", "nowhere:default"},
      {"core", "core:app:"},
      {"core:window", "Allow-Title"},
      {"", ""},
  };
  for (const auto& row : rows) {
    EXPECT_FALSE(find_catalogue_item(catalogue(), row.manifest_key, row.identifier).has_value())
        << row.manifest_key << " / " << row.identifier;
    EXPECT_THAT(expand_permissions(catalogue(), row.manifest_key, row.identifier), IsEmpty());
  }
}

TEST(CatalogueLookup, TheWindowDefaultGroupStandsForItsTwentySixReadingPermissions) {
  const Expanded group = expand("core", "core:window:default");
  EXPECT_EQ(group.identifiers.size(), 26U);
  // The first and last entries pin the member order, which is the group's own and not
  // alphabetical: the permission for available_monitors would otherwise come earlier.
  EXPECT_EQ(group.identifiers.front(), "core:window:allow-get-all-windows");
  EXPECT_EQ(group.identifiers.back(), "core:window:allow-internal-toggle-maximize");
  EXPECT_EQ(group.allowed.size(), 26U);
  for (const std::string_view changing : {"set_title", "maximize", "toggle_maximize"}) {
    // Contains compares whole strings, so toggle_maximize is not found in
    // internal_toggle_maximize, a command the group does allow.
    EXPECT_THAT(group.allowed, ::testing::Not(::testing::Contains(changing)));
  }
  EXPECT_THAT(group.denied, IsEmpty());
  EXPECT_THAT(group.scopes, IsEmpty());
}

// The members of this group are groups themselves, so expansion has to go down more than one
// level. The terms add up to 88 permissions, from path with 8 to tray with 11.
TEST(CatalogueLookup, TheCoreDefaultGroupStandsForTheNineCoreDefaultGroups) {
  const Expanded core = expand("core", "default");
  EXPECT_EQ(core.identifiers.size(), 8U + 4U + 26U + 4U + 7U + 5U + 1U + 22U + 11U);
  EXPECT_EQ(core.identifiers.front(), "core:path:allow-resolve-directory");
  EXPECT_EQ(core.identifiers.back(), "core:tray:allow-set-show-menu-on-left-click");
}

// The default group has three members. Two are permissions and the third, deny-default, expands to
// two more, which gives four.
TEST(CatalogueLookup, TheFsDefaultGroupBringsFourPermissionsThroughDenyDefault) {
  const Expanded fs = expand("fs", "default");
  EXPECT_THAT(fs.identifiers, ElementsAre("fs:create-app-specific-dirs", "fs:read-app-specific-dirs-recursive",
                                          "fs:deny-webview-data-linux", "fs:deny-webview-data-windows"));
  // The set drops repeats and sorts, so this check does not depend on which permission lists a
  // command first.
  const std::set<std::string> allowed(fs.allowed.begin(), fs.allowed.end());
  EXPECT_THAT(allowed, ElementsAre("exists", "mkdir", "read_dir", "read_file", "read_text_file", "read_text_file_lines",
                                   "read_text_file_lines_next", "scope-app-index", "scope-app-recursive"));
  EXPECT_THAT(fs.denied, IsEmpty());
  EXPECT_THAT(fs.scopes, IsEmpty());

  const Expanded deny_default = expand("fs", "deny-default");
  EXPECT_EQ(deny_default.identifiers.size(), 2U);
  EXPECT_THAT(deny_default.allowed, IsEmpty());
  EXPECT_THAT(deny_default.scopes, IsEmpty());
}

TEST(CatalogueLookup, ADirectoryGroupBringsItsCapabilityCommandsAndItsScopeObjects) {
  const Expanded meta = expand("fs", "allow-app-meta");
  EXPECT_THAT(meta.identifiers, ElementsAre("fs:read-meta", "fs:scope-app-index"));
  EXPECT_THAT(meta.allowed, ElementsAre("read_dir", "stat", "lstat", "fstat", "exists", "size"));
  EXPECT_EQ(meta.scopes.size(), 5U);
  EXPECT_EQ(meta.scopes.front(), ScopeValue::object({{"path", "$APPCONFIG"}}));
}

// The lists are compared in member order, which is not sorted order: updater has install before
// download_and_install. The opener's four scope objects come from its third member, which allows
// no command.
TEST(CatalogueLookup, PluginDefaultGroupsAllowTheirCommandsInMemberOrder) {
  struct Row {
    std::string_view manifest;
    std::vector<std::string> allowed;
    std::size_t scopes;
  };
  const Row rows[] = {
      {"deep-link", {"get_current"}, 0},
      {"dialog", {"ask", "confirm", "message", "save", "open"}, 0},
      {"opener", {"open_url", "reveal_item_in_dir"}, 4},
      {"process", {"exit", "restart"}, 0},
      {"updater", {"check", "download", "install", "download_and_install"}, 0},
      {"window-state", {"filename", "restore_state", "save_window_state"}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.manifest));
    const Expanded group = expand(row.manifest, "default");
    EXPECT_EQ(group.allowed, row.allowed);
    EXPECT_THAT(group.denied, IsEmpty());
    EXPECT_EQ(group.scopes.size(), row.scopes);
  }
  EXPECT_THAT(expand("opener", "default").scopes,
              ElementsAre(ScopeValue::object({{"url", "mailto:*"}}), ScopeValue::object({{"url", "tel:*"}}),
                          ScopeValue::object({{"url", "http://*"}}), ScopeValue::object({{"url", "https://*"}})));
}

// Leaves the other fields at their defaults, so the insert test tells entries apart by identifier
// alone.
PermissionEntry entry_named(std::string identifier) {
  PermissionEntry entry;
  entry.identifier = std::move(identifier);
  return entry;
}

// An insert returns nothing for a new key and the displaced value for a key in use, so a caller
// can notice a duplicate. The entry's identifier need not equal its key: "first" and "second" are
// both stored under allow-x.
TEST(CatalogueInsert, AnInsertUnderAPresentKeyKeepsTheLaterValueAndHandsBackTheEarlier) {
  PermissionMap permissions;
  EXPECT_FALSE(insert_permission(permissions, "allow-x", entry_named("first")).has_value());
  const std::optional<PermissionEntry> earlier = insert_permission(permissions, "allow-x", entry_named("second"));
  ASSERT_TRUE(earlier.has_value());
  EXPECT_EQ(earlier->identifier, "first");
  EXPECT_EQ(permissions.at("allow-x").identifier, "second");

  GroupMap groups;
  EXPECT_FALSE(insert_group(groups, "g", PermissionGroup{"g", "", {"a"}}).has_value());
  EXPECT_EQ(insert_group(groups, "g", PermissionGroup{"g", "", {"b"}})->members, std::vector<std::string>{"a"});
  EXPECT_EQ(groups.at("g").members, std::vector<std::string>{"b"});

  PermissionCatalogue small;
  PermissionManifest with_group;
  with_group.default_group = PermissionGroup{"default", "", {}};
  EXPECT_FALSE(insert_manifest(small, "m", with_group).has_value());
  EXPECT_EQ(insert_manifest(small, "m", PermissionManifest{}), with_group);
  // The later manifest replaces the whole earlier one; its absent default group is not filled in
  // from the manifest that was there before.
  EXPECT_FALSE(small.manifests.at("m").default_group.has_value());
}

}  // namespace
}  // namespace vyr::context
