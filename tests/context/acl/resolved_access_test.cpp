/*
 * Pins the contents of the table from build_resolved_access: which command keys are granted, to
 * which windows, and which plugin scopes go with them. A key is "plugin:", a facility name, a bar
 * and a command, and the tests cut keys apart by that form. Each ResolvedAccess test builds its
 * own table, while the LabelPattern test checks the matching of window labels without one.
 */
#include "context/acl/resolved_access.hpp"

#include <gtest/gtest.h>

#include <map>

namespace vyr::context {
namespace {

TEST(ResolvedAccess, Grants106KeysInByteOrderOneLocalGrantEach) {
  const ResolvedAccess access = build_resolved_access();
  // ASSERT, because begin() and rbegin() below must not be dereferenced on an empty map.
  ASSERT_EQ(access.allowed.size(), 106u);
  EXPECT_TRUE(access.denied.empty());
  EXPECT_TRUE(access.command_scopes.empty());
  EXPECT_FALSE(access.app_commands_checked);
  EXPECT_EQ(access.allowed.begin()->first, "plugin:app|bundle_type");
  // In byte order "-" comes before "|", so the window-state keys sort ahead of the window keys and
  // the last key belongs to window.
  EXPECT_EQ(access.allowed.rbegin()->first, "plugin:window|title");

  std::map<std::string, int> per_facility;
  for (const auto& [key, grants] : access.allowed) {
    ASSERT_EQ(key.rfind("plugin:", 0), 0u) << key;
    // Skips the 7 characters of "plugin:" and stops at the bar. In "plugin:fs|read_text_file" the
    // bar is at index 9, so substr(7, 2) gives "fs".
    per_facility[key.substr(7, key.find('|') - 7)]++;
    ASSERT_EQ(grants.size(), 1u) << key;
    const CommandGrant& grant = grants[0];
    EXPECT_EQ(grant.context.kind, ExecutionContext::Kind::local);
    EXPECT_TRUE(grant.webviews.empty());
    EXPECT_FALSE(grant.scope_id);
    // The bar is part of the prefix so that the whole facility name is compared. These keys are
    // granted to main alone, all others to main and then "window-*"; the order counts because
    // vectors compare element by element.
    const bool main_only = key.rfind("plugin:window-state|", 0) == 0;
    std::vector<LabelPattern> expected{LabelPattern("main")};
    if (!main_only) expected.emplace_back("window-*");
    EXPECT_EQ(grant.windows, expected) << key;
  }
  // The counts add up to the 106 keys above. Comparing whole maps also fails on a facility that is
  // not listed here.
  const std::map<std::string, int> expected_counts{
      {"app", 7},      {"deep-link", 1}, {"dialog", 4},  {"event", 4},  {"fs", 2},
      {"image", 5},    {"menu", 22},     {"opener", 2},  {"path", 8},   {"process", 1},
      {"resources", 1}, {"tray", 11},    {"updater", 4}, {"webview", 4}, {"window-state", 3},
      {"window", 27}};
  EXPECT_EQ(per_facility, expected_counts);
}

TEST(ResolvedAccess, HoldsTheKeysTheFrontEndAndTheOpenerScriptCall) {
  const ResolvedAccess access = build_resolved_access();
  for (const char* key :
       {"plugin:app|version", "plugin:app|shell_version", "plugin:window|set_title",
        "plugin:window|outer_position", "plugin:dialog|open", "plugin:dialog|save",
        "plugin:dialog|ask", "plugin:dialog|message", "plugin:fs|read_text_file",
        "plugin:fs|write_text_file", "plugin:event|listen", "plugin:event|unlisten",
        "plugin:opener|open_url", "plugin:window-state|save_window_state",
        "plugin:menu|set_as_windows_menu_for_nsapp", "plugin:updater|download_and_install"}) {
    EXPECT_TRUE(access.allowed.count(key)) << key;
  }
  // Close relatives of granted keys: read_text_file is granted, for instance, but read_file and
  // read_text_file_lines are not.
  for (const char* key : {"plugin:window|maximize", "plugin:window|set_size", "plugin:dialog|confirm",
                          "plugin:process|exit", "plugin:fs|read_file",
                          "plugin:fs|read_text_file_lines", "plugin:opener|open_path"}) {
    EXPECT_FALSE(access.allowed.count(key)) << key;
  }
}

TEST(ResolvedAccess, PluginScopesOfFileSystemAndOpener) {
  const ResolvedAccess access = build_resolved_access();
  ASSERT_EQ(access.plugin_scopes.size(), 2u);
  // Collects one member from each scope object in order. EXPECT is used because ASSERT returns
  // without a value and does not compile in a lambda that returns a vector.
  auto texts = [](const std::vector<ScopeValue>& objects, const char* key) {
    std::vector<std::string> out;
    for (const auto& object : objects) {
      EXPECT_EQ(object.size(), 1u);
      out.push_back(object.at(key).get<std::string>());
    }
    return out;
  };
  const PluginScope& fs = access.plugin_scopes.at("fs");
  EXPECT_EQ(texts(fs.allow, "path"),
            (std::vector<std::string>{"$HOME", "$HOME/**", "$DOCUMENT", "$DOCUMENT/**", "$DOWNLOAD",
                                      "$DOWNLOAD/**", "$DESKTOP", "$DESKTOP/**"}));
  EXPECT_TRUE(fs.deny.empty());
  const PluginScope& opener = access.plugin_scopes.at("opener");
  EXPECT_EQ(texts(opener.allow, "url"),
            (std::vector<std::string>{"mailto:*", "tel:*", "http://*", "https://*"}));
  EXPECT_TRUE(opener.deny.empty());
}

// In "a*b*c" against "aXbYbZc" the first star takes "X" and the second "YbZ", so a star may run
// past an earlier "b". A star may also take nothing, and "?" is an ordinary character here, unlike
// in PathGlob.
TEST(LabelPattern, StarMatchesAnyRunEverythingElseItselfCaseSensitively) {
  struct Case {
    const char* pattern;
    const char* label;
    bool matches;
  } cases[] = {
      {"main", "main", true},           {"main", "Main", false},
      {"main", "main2", false},         {"main", "", false},
      {"window-*", "window-", true},    {"window-*", "window-w0000000000000000", true},
      {"window-*", "Window-w1", false}, {"window-*", "window", false},
      {"window-*", "xwindow-1", false}, {"*", "", true},
      {"a*b*c", "aXbYbZc", true},       {"a*b*c", "aXbYbZ", false},
      {"**", "anything", true},         {"w?n", "w?n", true},
      {"w?n", "win", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LabelPattern(c.pattern).matches(c.label), c.matches) << c.pattern << " ~ " << c.label;
  }
}

}  // namespace
}  // namespace vyr::context
