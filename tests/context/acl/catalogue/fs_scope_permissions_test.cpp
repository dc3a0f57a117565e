// The file-system permissions that only name places.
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
using testing::permission;
using Patterns = std::vector<std::string>;

// The order counts, because the expected key list below is built by walking these words from first
// to last. The views point at string literals, which live as long as the program.
const std::vector<std::string_view> kWords = {
    "app",     "appcache", "appconfig", "appdata",  "applocaldata", "applog",   "audio", "cache",     "config",
    "data",    "desktop",  "document",  "download", "exe",          "font",     "home",  "localdata", "log",
    "picture", "public",   "resource",  "runtime",  "temp",         "template", "video",
};

// Collects the path text of each allowed scope object in stored order. The entry must have
// scope_allow, which is dereferenced unchecked; an object without a path, or with one that is not
// a string, makes the JSON access throw.
Patterns patterns_of(const PermissionEntry& entry) {
  Patterns patterns;
  for (const ScopeValue& object : *entry.scope_allow) patterns.push_back(object.at("path").get<std::string>());
  return patterns;
}

TEST(FsScopePermissions, CarryTheirPathPatternsInStoredOrder) {
  struct Row {
    std::string_view identifier;
    Patterns patterns;
  };
  // The app scopes combine five variables: ten patterns for the plain and the recursive kind, five
  // for the index kind. The other rows use one variable, with two patterns or, for -index, one.
  const Row rows[] = {
      {"scope-app",
       {"$APPCONFIG", "$APPCONFIG/*", "$APPDATA", "$APPDATA/*", "$APPLOCALDATA", "$APPLOCALDATA/*", "$APPCACHE",
        "$APPCACHE/*", "$APPLOG", "$APPLOG/*"}},
      {"scope-app-index", {"$APPCONFIG", "$APPDATA", "$APPLOCALDATA", "$APPCACHE", "$APPLOG"}},
      {"scope-app-recursive",
       {"$APPCONFIG", "$APPCONFIG/**", "$APPDATA", "$APPDATA/**", "$APPLOCALDATA", "$APPLOCALDATA/**", "$APPCACHE",
        "$APPCACHE/**", "$APPLOG", "$APPLOG/**"}},
      {"scope-appconfig", {"$APPCONFIG", "$APPCONFIG/*"}},
      {"scope-applocaldata-recursive", {"$APPLOCALDATA", "$APPLOCALDATA/**"}},
      {"scope-home", {"$HOME", "$HOME/*"}},
      {"scope-home-index", {"$HOME"}},
      {"scope-home-recursive", {"$HOME", "$HOME/**"}},
      {"scope-document-recursive", {"$DOCUMENT", "$DOCUMENT/**"}},
      {"scope-download-recursive", {"$DOWNLOAD", "$DOWNLOAD/**"}},
      {"scope-desktop-recursive", {"$DESKTOP", "$DESKTOP/**"}},
      {"scope-localdata", {"$LOCALDATA", "$LOCALDATA/*"}},
      {"scope-log-recursive", {"$LOG", "$LOG/**"}},
      {"scope-exe-index", {"$EXE"}},
      {"scope-temp", {"$TEMP", "$TEMP/*"}},
      {"scope-template-index", {"$TEMPLATE"}},
      {"scope-video-index", {"$VIDEO"}},
      {"scope-video-recursive", {"$VIDEO", "$VIDEO/**"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.identifier));
    const PermissionEntry* entry = permission("fs", row.identifier);
    ASSERT_NE(entry, nullptr);
    // patterns_of needs this to hold, so it is asserted before the call.
    ASSERT_TRUE(entry->scope_allow.has_value());
    EXPECT_EQ(patterns_of(*entry), row.patterns);
  }
}

// 25 words with three kinds give 75 keys, which fill positions 59 to 133. The bare scope at 58 and
// write-all at 134 fence them in, so a permission added ahead of scope in the key order shifts
// these numbers.
TEST(FsScopePermissions, StandThreePerWordBetweenScopeAndWriteAll) {
  std::vector<std::string> expected;
  for (const std::string_view word : kWords) {
    for (const std::string_view kind : {"", "-index", "-recursive"}) {
      expected.push_back("scope-" + std::string(word) + std::string(kind));
    }
  }
  const std::vector<std::string> keys = keys_of(manifest("fs").permissions);
  const std::vector<std::string> between(keys.begin() + 59, keys.begin() + 134);
  EXPECT_EQ(keys[58], "scope");
  EXPECT_EQ(between, expected);
  EXPECT_EQ(keys[134], "write-all");
}

// The total follows from the kinds: the three app scopes hold 10 + 5 + 10 = 25 patterns, and the
// 24 other words 2 + 1 + 2 = 5 apiece, which is 120 more.
TEST(FsScopePermissions, HoldOneHundredFortyFivePatternsEachAVariableAloneOrWithOneOrTwoStars) {
  std::size_t objects = 0;
  for (const auto& [key, entry] : manifest("fs").permissions) {
    // The hyphen in the prefix also leaves out the bare scope permission, which names no place.
    if (!key.starts_with("scope-")) continue;
    SCOPED_TRACE(key);
    for (const std::string& pattern : patterns_of(entry)) {
      ++objects;
      ASSERT_TRUE(pattern.starts_with("$"));
      const std::string variable = pattern.substr(0, pattern.find('/'));
      const std::string rest = pattern.substr(variable.size());
      EXPECT_THAT(rest, ::testing::AnyOf("", "/*", "/**"));
      // npos means that nothing but the dollar sign and capital letters was found, so a variable
      // with a digit, an underscore or a small letter fails.
      EXPECT_EQ(variable.find_first_not_of("$ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
      // Plain kind pairs V with V/*, index holds V alone, recursive pairs V with V/**.
      if (key.ends_with("-index"))
        EXPECT_EQ(rest, "");
      else if (key.ends_with("-recursive"))
        EXPECT_THAT(rest, ::testing::AnyOf("", "/**"));
      else
        EXPECT_THAT(rest, ::testing::AnyOf("", "/*"));
    }
  }
  EXPECT_EQ(objects, 145U);
}

}  // namespace
}  // namespace vyr::context
