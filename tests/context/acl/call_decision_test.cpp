/*
 * Checks how a call from a webview is sorted: dropped, refused with a message, sent to a facility
 * or sent to the program. The fixture's decide() packs the facts of a call and hands them to
 * decide_call with the built authority and the mutex. Its defaults describe a valid local call
 * from main, so a test changes just the facts it is about. The last tests leave the fixture aside
 * and check the name splitter, the message texts and an authority filled by hand.
 */
#include "context/acl/call_decision.hpp"

#include <gtest/gtest.h>

namespace vyr::context {
namespace {

using Kind = CallDecision::Kind;

class CallDecisionTest : public ::testing::Test {
 protected:
  // The first "key-1" in the facts is the key a call has to match, and the parameter is the one it
  // brings. An empty webview argument stands for the window's own label, so an empty webview label
  // beside a named window cannot be written through this helper.
  CallDecision decide(std::string_view command, std::string_view window = "main",
                      Origin origin = Origin::local(), std::string_view key = "key-1",
                      std::string_view webview = "") {
    CallFacts facts{"key-1", key, std::move(origin), window, webview.empty() ? window : webview,
                    command};
    return decide_call(authority, mutex, facts);
  }

  AccessAuthority authority = build_access_authority();
  std::mutex mutex;
};

// The key must match exactly: an empty key, another digit, other case and a trailing space all
// fail. With the right key one command would go to a facility and the other to the program, so the
// drop shows that the key check comes ahead of both paths.
TEST_F(CallDecisionTest, AWrongOrMissingInvokeKeyIsDroppedBeforeAnythingElse) {
  for (const char* key : {"", "key-2", "KEY-1", "key-1 "}) {
    EXPECT_EQ(decide("plugin:dialog|open", "main", Origin::local(), key).kind, Kind::drop) << key;
    EXPECT_EQ(decide("get_pending_file", "main", Origin::local(), key).kind, Kind::drop) << key;
  }
}

TEST_F(CallDecisionTest, GrantedWindowsReachTheFrontEndsCommands) {
  // "window-" with nothing after the hyphen is still covered by the pattern window-*, whose star
  // may stand for no characters.
  for (const char* window : {"main", "window-w0000000000000000", "window-w00000000000000ff", "window-"}) {
    for (const char* command : {"plugin:dialog|open", "plugin:fs|read_text_file",
                                "plugin:window|set_title", "plugin:app|version",
                                "plugin:opener|open_url"}) {
      auto decision = decide(command, window);
      ASSERT_EQ(decision.kind, Kind::route_to_facility) << window << " " << command;
      ASSERT_EQ(decision.grants.size(), 1u);
    }
  }
  auto decision = decide("plugin:fs|read_text_file");
  EXPECT_EQ(decision.facility, "fs");
  EXPECT_EQ(decision.command_part, "read_text_file");
}

TEST_F(CallDecisionTest, RefusalsNameTheCommandExactlyAsCalled) {
  struct Case {
    const char* command;
    const char* window;
  } cases[] = {
      {"plugin:dialog|open", "Main"},                 // case matters
      {"plugin:dialog|open", "MAIN"},
      {"plugin:fs|read_text_file", "settings"},
      {"plugin:window|set_title", "window"},
      {"plugin:window-state|save_window_state", "window-w0000000000000000"},
      {"plugin:window|maximize", "main"},             // granted facility, command not granted
      {"plugin:window|set_size", "main"},
      {"plugin:dialog|confirm", "main"},
      {"plugin:process|exit", "main"},
      {"plugin:fs|read_file", "main"},
      {"plugin:fs|read_text_file_lines", "main"},
      {"plugin:opener|open_path", "main"},
      {"plugin:nosuch|thing", "main"},                // unknown facility: not allowed, not "not found"
      {"plugin:", "main"},
      {"plugin:fs", "main"},
      {"plugin:fs|", "main"},
      {"plugin:fs|read_text_file|extra", "main"},     // the key is the whole name
      {"plugin:FS|read_text_file", "main"},
  };
  // The refusal repeats the name as it was passed, even a cut-off one: "plugin:" gives "Command
  // plugin: not allowed by ACL".
  for (const auto& c : cases) {
    auto decision = decide(c.command, c.window);
    EXPECT_EQ(decision.kind, Kind::refuse) << c.command << " from " << c.window;
    EXPECT_EQ(decision.refusal, std::string("Command ") + c.command + " not allowed by ACL");
  }
  EXPECT_EQ(decide("plugin:window|maximize").refusal,
            "Command plugin:window|maximize not allowed by ACL");
}

TEST_F(CallDecisionTest, WindowStateIsForMainOnly) {
  EXPECT_EQ(decide("plugin:window-state|save_window_state", "main").kind, Kind::route_to_facility);
  EXPECT_EQ(decide("plugin:window-state|save_window_state", "window-w0000000000000001").kind,
            Kind::refuse);
}

// The labels are swapped between the two calls: main as window with odd-webview passes, while
// other as window with main as webview is refused.
TEST_F(CallDecisionTest, TheWindowLabelDecidesNotTheWebviewLabel) {
  EXPECT_EQ(decide("plugin:dialog|open", "main", Origin::local(), "key-1", "odd-webview").kind,
            Kind::route_to_facility);
  EXPECT_EQ(decide("plugin:dialog|open", "other", Origin::local(), "key-1", "main").kind,
            Kind::refuse);
}

// The list mixes granted facility commands, names without the facility prefix and an empty name.
// From a local page the last two kinds go to the program without a grant, so the origin has to be
// weighed before that path is taken.
TEST_F(CallDecisionTest, RemotePagesAreRefusedEverything) {
  const Origin remote = Origin::remote("https://example.org/page");
  for (const char* command : {"plugin:dialog|open", "plugin:app|version", "get_pending_file",
                              "open_new_window", "no_such_command", ""}) {
    auto decision = decide(command, "main", remote);
    EXPECT_EQ(decision.kind, Kind::refuse) << command;
    EXPECT_EQ(decision.refusal, std::string("Command ") + command + " not allowed by ACL");
  }
}

// A name without the exact lower-case prefix "plugin:" goes to the program, whatever the window
// label. "plugin" lacks the colon and "Plugin:dialog|open" differs in case, so both land here.
// Unknown names do too: this step does not decide whether a command exists.
TEST_F(CallDecisionTest, OwnCommandsGoToTheProgramFromEveryWindow) {
  for (const char* window : {"main", "window-w0000000000000003", "Main", "anything", ""}) {
    for (const char* command : {"get_pending_file", "open_new_window", "set_window_file",
                                "unknown_command", "", "plugin", "Plugin:dialog|open"}) {
      auto decision = decide(command, window);
      EXPECT_EQ(decision.kind, Kind::route_to_program) << command << " from " << window;
      EXPECT_TRUE(decision.grants.empty());
    }
  }
}

TEST_F(CallDecisionTest, TheChannelFetchCommandNeedsNoGrant) {
  auto decision = decide(channel_fetch_command, "anything");
  EXPECT_EQ(decision.kind, Kind::route_to_facility);
  EXPECT_EQ(decision.facility, "__channel__");
  EXPECT_EQ(decision.command_part, "fetch");
}

// The command part ends at the second bar, so "plugin:fs|a|b|c" gives "a". A missing part comes
// back empty and still counts as facility form; only a missing prefix gives no value.
TEST(SplitFacilityCommand, ReadsFacilityAndCommandParts) {
  struct Case {
    const char* name;
    bool facility_form;
    const char* facility;
    const char* command;
  } cases[] = {
      {"plugin:fs|read_text_file", true, "fs", "read_text_file"},
      {"plugin:fs|a|b|c", true, "fs", "a"},
      {"plugin:fs", true, "fs", ""},
      {"plugin:|x", true, "", "x"},
      {"plugin:", true, "", ""},
      {"plugin:window-state|filename", true, "window-state", "filename"},
      {"get_pending_file", false, "", ""},
      {"", false, "", ""},
      {"plugin", false, "", ""},
      {"PLUGIN:fs|x", false, "", ""},
  };
  for (const auto& c : cases) {
    auto split = split_facility_command(c.name);
    ASSERT_EQ(split.has_value(), c.facility_form) << c.name;
    if (!split) continue;
    EXPECT_EQ(split->facility, c.facility) << c.name;
    EXPECT_EQ(split->command, c.command) << c.name;
  }
}

TEST(NotFoundText, NamesTheCommand) {
  EXPECT_EQ(command_not_found("frobnicate"), "Command frobnicate not found");
  EXPECT_EQ(not_allowed_by_acl("plugin:x|y"), "Command plugin:x|y not allowed by ACL");
}

TEST(AccessAuthority, DeniedKeysWinOverGrantsAndRemoteGrantsNeedAMatchingUrl) {
  ResolvedAccess access;
  // With its context left at the default, a grant applies to local pages; the remote grant below
  // needs a remote origin whose URL fits its pattern.
  CommandGrant local;
  local.windows.emplace_back("*");
  CommandGrant remote;
  remote.windows.emplace_back("*");
  remote.context = {ExecutionContext::Kind::remote, "https://trusted.example/*"};
  access.allowed["plugin:a|both"] = {local};
  access.denied["plugin:a|both"] = {local};
  access.allowed["plugin:a|remote"] = {remote};
  access.allowed["plugin:a|mixed"] = {local, remote};
  const AccessAuthority authority(PermissionCatalogue{}, std::move(access));
  const Origin here = Origin::local();
  EXPECT_FALSE(authority.find_grants("plugin:a|both", "w", "w", here));
  EXPECT_FALSE(authority.find_grants("plugin:a|remote", "w", "w", here));
  EXPECT_TRUE(authority.find_grants("plugin:a|remote", "w", "w",
                                    Origin::remote("https://trusted.example/x")));
  EXPECT_FALSE(authority.find_grants("plugin:a|remote", "w", "w",
                                     Origin::remote("https://evil.example/x")));
  auto mixed = authority.find_grants("plugin:a|mixed", "w", "w", here);
  ASSERT_TRUE(mixed);
  // Of the two grants under this key just the local one fits, so the result is filtered grant by
  // grant.
  EXPECT_EQ(mixed->size(), 1u);
}

}  // namespace
}  // namespace vyr::context
