// The file-system groups: six per directory word, then deny-default.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "catalogue_fixture.hpp"

namespace vyr::context {
namespace {

using testing::keys_of;
using testing::manifest;
using Members = std::vector<std::string>;

// The suffix decides the pair. A plain -meta group takes the -index scope, as allow-app-meta does
// with scope-app-index, while plain -read and -write take the scope without a suffix. The
// -recursive groups shown take the -recursive scope whichever capability they have. The capability
// is stored first.
TEST(FsGroups, PairACapabilityWithAScopeInStoredMemberOrder) {
  struct Row {
    std::string_view identifier;
    Members members;
  };
  const Row rows[] = {
      {"allow-app-meta", {"read-meta", "scope-app-index"}},
      {"allow-app-meta-recursive", {"read-meta", "scope-app-recursive"}},
      {"allow-app-read", {"read-all", "scope-app"}},
      {"allow-app-read-recursive", {"read-all", "scope-app-recursive"}},
      {"allow-app-write", {"write-all", "scope-app"}},
      {"allow-app-write-recursive", {"write-all", "scope-app-recursive"}},
      {"allow-home-meta", {"read-meta", "scope-home-index"}},
      {"allow-home-read", {"read-all", "scope-home"}},
      {"allow-home-write", {"write-all", "scope-home"}},
      {"allow-download-write-recursive", {"write-all", "scope-download-recursive"}},
      {"allow-log-meta-recursive", {"read-meta", "scope-log-recursive"}},
      {"allow-template-read-recursive", {"read-all", "scope-template-recursive"}},
      {"allow-video-write", {"write-all", "scope-video"}},
      {"deny-default", {"deny-webview-data-linux", "deny-webview-data-windows"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.identifier));
    const GroupMap& groups = manifest("fs").groups;
    const auto found = groups.find(row.identifier);
    // Stops before found is dereferenced; this ends the whole test, so later rows are not tried.
    ASSERT_NE(found, groups.end());
    EXPECT_EQ(found->second.description, "");
    EXPECT_EQ(found->second.members, row.members);
  }
}

// 25 words with six suffixes give 150 names, and deny-default makes 151. The full key list is
// compared, so an extra, absent or displaced group fails.
TEST(FsGroups, StandSixPerWordInWordOrderThenDenyDefault) {
  const std::vector<std::string_view> words = {
      "app",     "appcache", "appconfig", "appdata",  "applocaldata", "applog",   "audio", "cache",     "config",
      "data",    "desktop",  "document",  "download", "exe",          "font",     "home",  "localdata", "log",
      "picture", "public",   "resource",  "runtime",  "temp",         "template", "video",
  };
  std::vector<std::string> expected;
  for (const std::string_view word : words) {
    // The suffix loop is the inner one, so the list runs from allow-app-meta to
    // allow-app-write-recursive before it reaches allow-appcache-meta.
    for (const std::string_view row :
         {"-meta", "-meta-recursive", "-read", "-read-recursive", "-write", "-write-recursive"}) {
      expected.push_back("allow-" + std::string(word) + std::string(row));
    }
  }
  expected.emplace_back("deny-default");
  EXPECT_EQ(keys_of(manifest("fs").groups), expected);
}

TEST(FsGroups, EveryMemberIsAPermissionOfTheFsManifestAndNoGroupNamesAGroup) {
  const PermissionManifest& fs = manifest("fs");
  for (const auto& [key, group] : fs.groups) {
    SCOPED_TRACE(key);
    // Both members are indexed below, so a group of another size ends the test here.
    ASSERT_EQ(group.members.size(), 2U);
    for (const std::string& member : group.members) {
      EXPECT_TRUE(fs.permissions.contains(member)) << member;
      // With no member naming a group, expanding a group of this manifest is finished after one
      // level.
      EXPECT_FALSE(fs.groups.contains(member)) << member;
    }
    // deny-default is left out because it pairs two deny- permissions and has neither a capability
    // nor a scope.
    if (key != "deny-default") {
      EXPECT_THAT(group.members[0], ::testing::AnyOf("read-meta", "read-all", "write-all"));
      EXPECT_TRUE(group.members[1].starts_with("scope-"));
    }
  }
  // The two names must not be confused: deny-default exists as a group and not as a permission,
  // and scope must not be a group.
  EXPECT_FALSE(fs.permissions.contains("deny-default"));
  EXPECT_FALSE(fs.groups.contains("scope"));
}

}  // namespace
}  // namespace vyr::context
