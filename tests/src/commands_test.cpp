/*
 * Calls the program's commands the way a page would and checks the answers together with what they
 * leave in the application's states and windows. Most tests go through `TestApp::invoke`, which
 * waits for the answer, then read `PendingFiles`, `WindowFiles` or the fake window. Window labels
 * come from one counter for the whole process, so no test expects a fixed number. Instead a test
 * takes a label itself as a probe and checks how far the counter has moved since. The list of
 * windows has to be read before a command that opens one, so that the new label can be told from
 * the old.
 */
#include "commands/handle_invoke.hpp"

#include <gtest/gtest.h>

#include "lib/app_states.hpp"
#include "lib/window_label.hpp"
#include "support/test_app.hpp"

namespace vyr::app {
namespace {

using shell::Json;
using testing::TestApp;

// Labels are process-wide; these tests only rely on them being consecutive.
std::uint64_t counter_of(const std::string& label) {
  // Skips the 8 characters of `window-w` and reads the rest as hexadecimal:
  // `window-w00000000000000ff` gives 255. A label shorter than the prefix, such as `main` or the
  // empty one, makes `substr` throw.
  return std::stoull(label.substr(std::string("window-w").size()), nullptr, 16);
}

class Commands : public ::testing::Test {
 protected:
  std::vector<std::string> further_windows() {
    std::vector<std::string> labels;
    for (const auto& label : test.app().window_labels()) {
      if (label != "main") labels.push_back(label);
    }
    return labels;
  }
  // Gives the empty string when no window was added and the last one found when there are several,
  // so callers compare around a single command.
  std::string only_new_window(const std::vector<std::string>& before) {
    std::string found;
    for (const auto& label : further_windows()) {
      if (std::find(before.begin(), before.end(), label) == before.end()) found = label;
    }
    return found;
  }

  TestApp test;
};

// Names are matched as a whole and by case; a capital letter or a trailing space is enough to
// miss. `dispatch` only tells whether the name was known and does not wait for the answer.
TEST_F(Commands, DispatchesExactlyTheSevenNames) {
  for (const char* name : {"Get_pending_file", "get_pending_file ", "plugin:fs|read_text_file",
                           "open_window", ""}) {
    EXPECT_FALSE(test.dispatch("main", name)) << name;
  }
  EXPECT_TRUE(test.dispatch("main", "get_startup_args"));
}

TEST_F(Commands, GetPendingFileHandsAPathOutOnceToItsWindowOnly) {
  // No window is opened under this label. The command goes by the label of the caller, which
  // `invoke` passes on as given.
  test.app().get_state<PendingFiles>()->insert("window-w0000000000000abc", "/home/ann/a.vyr");
  EXPECT_EQ(test.invoke("main", "get_pending_file").payload, Json(nullptr));
  const auto first = test.invoke("window-w0000000000000abc", "get_pending_file");
  EXPECT_TRUE(first.ok);
  EXPECT_EQ(first.payload, "/home/ann/a.vyr");
  EXPECT_EQ(test.invoke("window-w0000000000000abc", "get_pending_file").payload, Json(nullptr));
}

TEST_F(Commands, SetWindowFileStoresReplacesAndRemovesTheCallersEntry) {
  auto& files = *test.app().get_state<WindowFiles>();
  // The steps build on one another: each removal needs the entry stored by the step before it, or
  // there would be nothing to remove. A missing key removes the entry just as null does.
  const struct {
    Json args;
    std::optional<std::string> stored;
  } steps[] = {
      {{{"path", "/home/ann/a.vyr"}}, "/home/ann/a.vyr"},
      {{{"path", "/home/ann/b.vyr"}}, "/home/ann/b.vyr"},
      {{{"path", nullptr}}, std::nullopt},
      {{{"path", ""}}, ""},
      {Json::object(), std::nullopt},
  };
  for (const auto& step : steps) {
    const auto answer = test.invoke("main", "set_window_file", step.args);
    EXPECT_TRUE(answer.ok) << step.args;
    EXPECT_EQ(answer.payload, Json(nullptr));
    EXPECT_EQ(files.find("main"), step.stored) << step.args;
  }
}

TEST_F(Commands, SetWindowFileRejectsAMistypedPathAndKeepsTheEntry) {
  auto& files = *test.app().get_state<WindowFiles>();
  files.insert("main", "/home/ann/a.vyr");
  const auto answer = test.invoke("main", "set_window_file", Json{{"path", 5}});
  EXPECT_FALSE(answer.ok);
  // `rfind` with position 0 can match only at the very start, so this compares a prefix and leaves
  // the rest of the message open.
  EXPECT_EQ(answer.payload.get<std::string>().rfind(
                "invalid args `path` for command `set_window_file`: invalid type: integer `5`", 0),
            0u)
      << answer.payload;
  EXPECT_EQ(files.find("main"), "/home/ann/a.vyr");

  // A raw byte body has no keys to look up, yet the error still has to name the argument that
  // could not be read.
  const auto raw = test.invoke("main", "set_window_file", shell::Bytes{1, 2, 3});
  EXPECT_FALSE(raw.ok);
  EXPECT_NE(raw.payload.get<std::string>().find("`path`"), std::string::npos) << raw.payload;
}

TEST_F(Commands, SyncCommandsRefuseACallFromOutsideAWindow) {
  for (const char* name : {"get_pending_file", "set_window_file"}) {
    const auto answer = test.invoke("", name);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.payload, "current webview is not a WebviewWindow");
  }
}

TEST_F(Commands, GetStartupArgsAnswersTheCommandLineProgramFirst) {
  const auto answer = test.invoke("main", "get_startup_args");
  ASSERT_TRUE(answer.ok);
  ASSERT_TRUE(answer.payload.is_array());
  ASSERT_FALSE(answer.payload.empty());
  // Only part of the first argument is compared, since the path it was started by varies. The test
  // executable has to keep this name.
  EXPECT_NE(answer.payload[0].get<std::string>().find("vyr_program_tests"), std::string::npos);
}

TEST_F(Commands, OpenNewWindowOpensAnEditorWindowAtTheTruncatedPosition) {
  // Fractions are cut towards zero: -12.9 becomes -12, where rounding down would give -13. Values
  // beyond 32 bits stop at the nearest limit, so 1e12 becomes 2147483647. The lowest value is
  // written as a subtraction because 2147483648 itself does not fit in an `int`.
  const struct {
    Json x, y;
    shell::PhysicalPosition at;
  } cases[] = {
      {12.9, -12.9, {12, -12}},
      {1e12, -1e12, {2147483647, -2147483647 - 1}},
      {0, 30, {0, 30}},
  };
  std::uint64_t previous = 0;
  bool first = true;
  for (const auto& c : cases) {
    const auto before = further_windows();
    const auto answer = test.invoke("main", "open_new_window", Json{{"x", c.x}, {"y", c.y}});
    ASSERT_TRUE(answer.ok) << answer.payload;
    EXPECT_EQ(answer.payload, Json(nullptr));
    const auto label = only_new_window(before);
    // 8 characters of prefix and 16 hexadecimal digits.
    ASSERT_EQ(label.size(), 24u) << label;
    EXPECT_EQ(label.rfind("window-w", 0), 0u);
    // The first label has nothing to be compared with, because earlier tests in the process may
    // have moved the counter to any value.
    if (!first) {
      EXPECT_EQ(counter_of(label), previous + 1);
    }
    previous = counter_of(label);
    first = false;

    const auto window = test.window(label);
    EXPECT_EQ(window->outer_position().value(), c.at) << c.x;
    const auto& options = window->options();
    EXPECT_EQ(options.url, "/");
    EXPECT_EQ(options.title, "VYR Studio");
    EXPECT_EQ(options.inner_size, (shell::LogicalSize{1280, 800}));
    EXPECT_EQ(options.min_inner_size, (shell::LogicalSize{800, 500}));
    // The position checked above is in the window but not in its options, so it has to reach the
    // window by another way than the creation options.
    EXPECT_FALSE(options.position);
    EXPECT_FALSE(options.center);
  }
}

TEST_F(Commands, RejectedPositionsTakeNoLabel) {
  const struct {
    Json args;
    const char* text;
  } cases[] = {
      {{{"x", 1}},
       "invalid args `y` for command `open_new_window`: command open_new_window missing required "
       "key y"},
      {{{"x", "12"}, {"y", 0}}, "invalid args `x` for command `open_new_window`: invalid type: string \"12\""},
      {{{"x", nullptr}, {"y", 0}}, "invalid args `x` for command `open_new_window`: invalid type: null"},
  };
  // The probe uses up a label itself. If it holds n and the rejected calls below take none, the
  // window opened at the end gets n + 1.
  const auto probe = next_window_label();
  for (const auto& c : cases) {
    const auto answer = test.invoke("main", "open_new_window", c.args);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.payload.get<std::string>().rfind(c.text, 0), 0u) << answer.payload;
  }
  const auto raw = test.invoke("main", "open_new_window", shell::Bytes{1});
  EXPECT_FALSE(raw.ok);
  EXPECT_EQ(raw.payload.get<std::string>().rfind("invalid args `x` for command `open_new_window`", 0), 0u)
      << raw.payload;

  const auto before = further_windows();
  ASSERT_TRUE(test.invoke("main", "open_new_window", Json{{"x", 0}, {"y", 0}}).ok);
  EXPECT_EQ(counter_of(only_new_window(before)), counter_of(probe) + 1);
}

TEST_F(Commands, InstallUpdateWithNothingDownloadedSaysSo) {
  const auto answer = test.invoke("main", "install_update");
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.payload, "No downloaded update is pending. Try checking for updates again.");
}

TEST_F(Commands, AFailedWindowCreationIsRejectedAndUsesUpItsLabel) {
  const auto probe = next_window_label();
  // A window already holds the label the command takes next, so the shell refuses to create it.
  const auto taken = format_window_label(counter_of(probe) + 1);
  test.open_window(taken);
  const auto failed = test.invoke("main", "open_file_in_new_window",
                                  Json{{"path", "/home/ann/a.vyr"}, {"x", 0}, {"y", 0}});
  EXPECT_FALSE(failed.ok);
  EXPECT_FALSE(failed.payload.get<std::string>().empty());
  // The entry stays behind under the label whose window was not made.
  EXPECT_EQ(test.app().get_state<PendingFiles>()->take(taken), "/home/ann/a.vyr");
  // With n in the probe, the failed command used n + 1, so the next label is n + 2. A failed
  // creation does not give its label back.
  EXPECT_EQ(counter_of(next_window_label()), counter_of(probe) + 2);
}

TEST_F(Commands, OpenFileInNewWindowLeavesThePathForTheNewWindow) {
  const auto before = further_windows();
  const auto answer = test.invoke("main", "open_file_in_new_window",
                                  Json{{"path", "/home/ann/plan.bpmn"}, {"x", 40.5}, {"y", 60}});
  ASSERT_TRUE(answer.ok) << answer.payload;
  const auto label = only_new_window(before);
  EXPECT_EQ(test.window(label)->outer_position().value(), (shell::PhysicalPosition{40, 60}));
  EXPECT_EQ(test.invoke(label, "get_pending_file").payload, "/home/ann/plan.bpmn");
  EXPECT_EQ(test.invoke(label, "get_pending_file").payload, Json(nullptr));
}

TEST_F(Commands, OpenFileInNewWindowRejectsAMissingOrNullPathWithoutSideEffects) {
  const auto probe = next_window_label();
  // The last case has a valid path but no `y`. All the arguments have to be read before the path
  // is stored or a label taken, or this call would leave an entry behind.
  for (const Json& args : {Json{{"x", 0}, {"y", 0}}, Json{{"path", nullptr}, {"x", 0}, {"y", 0}},
                           Json{{"path", "/a.vyr"}, {"x", 0}}}) {
    const auto answer = test.invoke("main", "open_file_in_new_window", args);
    EXPECT_FALSE(answer.ok) << args;
  }
  // Looks under the label the command would have taken. `format_window_label` builds it from the
  // number without moving the counter, which the next check depends on.
  EXPECT_EQ(test.app().get_state<PendingFiles>()->take(format_window_label(counter_of(probe) + 1)),
            std::nullopt);
  EXPECT_EQ(counter_of(next_window_label()), counter_of(probe) + 1);
}

TEST(CommandsWithoutStates, RejectNamingTheCommand) {
  TestApp test([](shell::AppHandle&) { return shell::Result<void>{}; });
  for (const char* name : {"get_pending_file", "set_window_file", "open_file_in_new_window"}) {
    // One set of arguments serves all three commands, so the missing state is what makes them fail
    // and not a missing argument.
    const auto answer = test.invoke("main", name, Json{{"path", "/a.vyr"}, {"x", 0}, {"y", 0}});
    EXPECT_FALSE(answer.ok) << name;
    EXPECT_NE(answer.payload.get<std::string>().find(name), std::string::npos) << answer.payload;
  }
}

}  // namespace
}  // namespace vyr::app
