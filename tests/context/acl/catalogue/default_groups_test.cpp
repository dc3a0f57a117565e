// Default groups: members in their stored order (not byte order), and what each names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "catalogue_fixture.hpp"
#include "context/acl/catalogue/catalogue_lookup.hpp"

namespace vyr::context {
namespace {

using testing::catalogue;
using ::testing::ElementsAre;
using testing::manifest;
using Members = std::vector<std::string>;

// Returns a reference into the group that manifest(key) holds, without copying it. default_group
// is dereferenced with no check, so the key must name a manifest that has one.
const Members& default_members(std::string_view key) { return manifest(key).default_group->members; }

// Vectors compare element by element, so a swapped pair fails as surely as an absent member. The
// order differs from a sorted one: core:path stands before core:event, and allow-resolve-directory
// before allow-resolve, which byte order would put first as the shorter prefix.
TEST(DefaultGroups, KeepTheirMembersInStoredOrder) {
  struct Row {
    std::string_view manifest;
    Members members;
  };
  // core:menu and core:window have no row here; the next two tests check those longer lists by
  // size and by chosen positions.
  const Row rows[] = {
      {"core",
       {"core:path:default", "core:event:default", "core:window:default", "core:webview:default", "core:app:default",
        "core:image:default", "core:resources:default", "core:menu:default", "core:tray:default"}},
      {"core:app",
       {"allow-version", "allow-name", "allow-shell-version", "allow-identifier", "allow-bundle-type",
        "allow-register-listener", "allow-remove-listener"}},
      {"core:event", {"allow-listen", "allow-unlisten", "allow-emit", "allow-emit-to"}},
      {"core:image", {"allow-new", "allow-from-bytes", "allow-from-path", "allow-rgba", "allow-size"}},
      {"core:path",
       {"allow-resolve-directory", "allow-resolve", "allow-normalize", "allow-join", "allow-dirname", "allow-extname",
        "allow-basename", "allow-is-absolute"}},
      {"core:resources", {"allow-close"}},
      {"core:tray",
       {"allow-new", "allow-get-by-id", "allow-remove-by-id", "allow-set-icon", "allow-set-menu", "allow-set-tooltip",
        "allow-set-title", "allow-set-visible", "allow-set-temp-dir-path", "allow-set-icon-as-template",
        "allow-set-show-menu-on-left-click"}},
      {"core:webview",
       {"allow-get-all-webviews", "allow-webview-position", "allow-webview-size", "allow-internal-toggle-devtools"}},
      {"deep-link", {"allow-get-current"}},
      {"dialog", {"allow-ask", "allow-confirm", "allow-message", "allow-save", "allow-open"}},
      {"fs", {"create-app-specific-dirs", "read-app-specific-dirs-recursive", "deny-default"}},
      {"opener", {"allow-open-url", "allow-reveal-item-in-dir", "allow-default-urls"}},
      {"process", {"allow-exit", "allow-restart"}},
      {"updater", {"allow-check", "allow-download", "allow-install", "allow-download-and-install"}},
      {"window-state", {"allow-filename", "allow-restore-state", "allow-save-window-state"}},
  };
  for (const Row& row : rows) {
    // EXPECT_EQ lets the loop run on after a mismatch, so the trace is what tells which manifest a
    // failure belongs to.
    SCOPED_TRACE(std::string(row.manifest));
    EXPECT_EQ(default_members(row.manifest), row.members);
  }
}

TEST(DefaultGroups, TheMenuGroupListsItsTwentyTwoAllowPermissionsInItsOwnOrder) {
  const Members& members = default_members("core:menu");
  // The size must be asserted before the indexing below: members[18] and begin() + 6 are valid
  // because a shorter list ends the test here.
  ASSERT_EQ(members.size(), 22U);
  // The parentheses matter: they build a vector of strings from the iterator range, while braces
  // would deduce a vector holding the two iterators.
  EXPECT_THAT(
      std::vector(members.begin(), members.begin() + 6),
      ElementsAre("allow-new", "allow-append", "allow-prepend", "allow-insert", "allow-remove", "allow-remove-at"));
  EXPECT_EQ(members[12], "allow-text");
  EXPECT_EQ(members[17], "allow-set-as-windows-menu-for-nsapp");
  EXPECT_EQ(members[18], "allow-set-as-help-menu-for-nsapp");
  EXPECT_EQ(members.back(), "allow-set-icon");
}

// Positions are sampled at the ends and in between, then the loop checks the whole list for what
// it must not hold. With 26 members, back() is index 25, right after the members[24] checked above
// it.
TEST(DefaultGroups, TheWindowGroupReadsStateAndTogglesMaximizeOnly) {
  const Members& members = default_members("core:window");
  ASSERT_EQ(members.size(), 26U);
  EXPECT_EQ(members.front(), "allow-get-all-windows");
  EXPECT_EQ(members[3], "allow-outer-position");
  EXPECT_EQ(members[16], "allow-is-enabled");
  EXPECT_EQ(members[17], "allow-title");
  EXPECT_EQ(members[24], "allow-is-always-on-top");
  EXPECT_EQ(members.back(), "allow-internal-toggle-maximize");
  for (const std::string& member : members) {
    EXPECT_FALSE(member.starts_with("allow-set-")) << member;
    // AnyOf compares whole strings here, so allow-internal-toggle-maximize passes although its
    // text contains toggle-maximize.
    EXPECT_THAT(member, ::testing::Not(::testing::AnyOf("allow-maximize", "allow-toggle-maximize", "allow-close")));
  }
}

// Each facility's default group names allow- permissions of its own manifest (the fs group also
// its own group deny-default); the core group names the nine core facilities' default groups.
TEST(DefaultGroups, EveryMemberNamesSomethingInTheCatalogue) {
  for (const auto& [key, held] : catalogue().manifests) {
    for (const std::string& member : held.default_group->members) {
      SCOPED_TRACE(key + " " + member);
      // The manifest's own key goes in with the member, so a plain name can be looked up there,
      // while a core member such as core:path:default carries the other manifest's key in its
      // text.
      const std::optional<CatalogueItem> item = find_catalogue_item(catalogue(), key, member);
      // Ends the test on an unknown member, since the checks below dereference item.
      ASSERT_TRUE(item.has_value());
      if (key == "core") {
        EXPECT_TRUE(std::holds_alternative<const PermissionGroup*>(*item));
        EXPECT_TRUE(member.ends_with(":default"));
      } else if (member == "deny-default") {
        EXPECT_EQ(key, "fs");
      } else {
        // This branch does not look at the prefix, so create-app-specific-dirs of fs must be a
        // permission entry just like the allow- members. The next check requires that the name
        // carries no manifest key.
        EXPECT_TRUE(std::holds_alternative<const PermissionEntry*>(*item));
        EXPECT_EQ(split_qualified(member).manifest_key, std::nullopt);
      }
    }
  }
}

}  // namespace
}  // namespace vyr::context
