/*
 * Checks what the application menu contains and which window a menu click or window event acts on.
 * The content tests flatten each submenu to text lines and compare whole lists, so order counts as
 * well. The routing tests open a second window beside `main`, let both listen for the same events,
 * feed focus changes to `handle_run_event` and click through the test application. The focus has
 * to be given before the click, since the window that gained it last decides the target. The
 * remaining tests pass window events straight to `handle_run_event` and look at the stored states
 * afterwards.
 */
#include "lib/app_menu.hpp"

#include <gtest/gtest.h>

#include "lib/app_states.hpp"
#include "lib/run_events.hpp"
#include "support/test_app.hpp"

namespace vyr::app {
namespace {

using testing::DeliveredEvent;
using testing::TestApp;

// One line per entry: "item <id> <text> <accelerator>", "predefined <kind> <text>", "separator".
std::vector<std::string> lines_of(const shell::Submenu& submenu) {
  // Indexed by the integer value of the kind, so the names have to stand in the order of
  // `PredefinedKind`. A kind inserted in the middle of the enum would shift every later name.
  static const char* const kinds[] = {"About", "Services", "Hide", "HideOthers", "ShowAll",
                                      "Quit", "Undo", "Redo", "Cut", "Copy", "Paste",
                                      "SelectAll", "Separator"};
  std::vector<std::string> lines;
  for (const auto& entry : submenu.items) {
    if (const auto* item = std::get_if<shell::MenuItem>(&entry)) {
      EXPECT_TRUE(item->enabled) << item->id;
      // A lone `-` at the end means that the item has no accelerator, as for `app-check-updates`.
      // `CmdOrCtrl+-` on `view-zoom-out` is a real accelerator.
      lines.push_back("item " + item->id + " " + item->text + " " + item->accelerator.value_or("-"));
    } else if (const auto* predefined = std::get_if<shell::PredefinedItem>(&entry)) {
      if (predefined->kind == shell::PredefinedKind::Separator) {
        lines.push_back("separator");
      } else {
        EXPECT_FALSE(predefined->about) << "the about item carries no about information";
        lines.push_back(std::string("predefined ") + kinds[static_cast<int>(predefined->kind)] +
                        " " + predefined->text.value_or("(default)"));
      }
    } else {
      // None of the expected lists holds this word, so a nested submenu makes the comparison fail
      // instead of being passed over.
      lines.push_back("submenu");
    }
  }
  return lines;
}

TEST(AppMenu, HasTheFourSubmenusWithTheirItemsInOrder) {
  const auto menu = build_app_menu();
  ASSERT_TRUE(menu) << menu.error();
  const auto& submenus = menu.value().submenus;
  // Fatal on purpose: the loop below uses the index into `expected` for `submenus` too, and a
  // shorter menu would be read past its end.
  ASSERT_EQ(submenus.size(), 4u);

  const std::vector<std::pair<std::string, std::vector<std::string>>> expected{
      {"VYR Studio",
       {"predefined About VYR Studio", "separator",
        "item app-check-updates Check for Updates\u2026 -", "separator",
        "predefined Services (default)", "separator", "predefined Hide (default)",
        "predefined HideOthers (default)", "predefined ShowAll (default)", "separator",
        "predefined Quit Quit VYR Studio"}},
      {"File",
       {"item file-new New CmdOrCtrl+N", "item file-open Open\u2026 CmdOrCtrl+O", "separator",
        "item file-save Save CmdOrCtrl+S", "item file-save-as Save As\u2026 CmdOrCtrl+Shift+S",
        "separator", "item file-close Close Window CmdOrCtrl+W"}},
      {"Edit",
       {"predefined Undo (default)", "predefined Redo (default)", "separator",
        "predefined Cut (default)", "predefined Copy (default)", "predefined Paste (default)",
        "predefined SelectAll (default)"}},
      {"View",
       {"item view-zoom-in Zoom In CmdOrCtrl+Plus", "item view-zoom-out Zoom Out CmdOrCtrl+-",
        "item view-fit Fit to Screen CmdOrCtrl+0", "separator",
        "item view-toggle-panel Toggle Panel CmdOrCtrl+\\"}},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(submenus[i].text, expected[i].first);
    EXPECT_TRUE(submenus[i].enabled);
    EXPECT_EQ(lines_of(submenus[i]), expected[i].second) << expected[i].first;
  }
}

TEST(AppMenu, SetupInstallsTheMenuForTheWholeApplication) {
  TestApp test;
  // The constructor of `TestApp` has already made the loop ready and so run the setup hook;
  // nothing has to be pumped first.
  ASSERT_NE(test.menu(), nullptr);
  EXPECT_EQ(test.menu()->submenus.size(), 4u);
}

class MenuRouting : public ::testing::Test {
 protected:
  // Both windows listen for both events, each for itself only, so an event sent to the wrong
  // window shows up in that window's list.
  void SetUp() override {
    test.open_window(second);
    test.listen_in("main", "menu:file-save");
    test.listen_in(second, "menu:file-save");
    test.listen_in("main", "menu:fit");
    test.listen_in(second, "menu:fit");
  }
  void click(const std::string& id) { test.click(id); }
  void focus(const std::string& label, bool focused = true) {
    handle_run_event(test.app(), shell::WindowEvent{label, shell::WindowFocused{focused}});
  }
  std::vector<DeliveredEvent> to(const std::string& label) { return test.events_delivered_to(label); }

  TestApp test;
  const std::string second = "window-w00000000000000ff";
  const DeliveredEvent save{"menu:file-save", ""};
};

TEST_F(MenuRouting, GoesToMainBeforeAnyWindowHasHadTheFocus) {
  click("file-save");
  EXPECT_EQ(to("main"), std::vector<DeliveredEvent>{save});
  EXPECT_TRUE(to(second).empty());
}

TEST_F(MenuRouting, GoesOnlyToTheWindowThatGainedTheFocusLast) {
  focus(second);
  focus(second, false);  // losing the focus changes nothing
  click("file-save");
  EXPECT_EQ(to(second), std::vector<DeliveredEvent>{save});
  EXPECT_TRUE(to("main").empty());
}

TEST_F(MenuRouting, CloseWindowRequestsTheCloseAndSendsNoEvent) {
  focus(second);
  click("file-close");
  EXPECT_EQ(test.window(second)->close_requests, 1);
  EXPECT_EQ(test.window("main")->close_requests, 0);
  EXPECT_TRUE(to(second).empty());
}

TEST_F(MenuRouting, IgnoresPredefinedAndUnknownIds) {
  // Ids are compared exactly: `File-Save` differs from the working `file-save` only in its
  // capitals and still does nothing.
  for (const char* id : {"vyr-predefined-undo", "vyr-predefined-quit", "File-Save", ""}) click(id);
  EXPECT_TRUE(to("main").empty());
  EXPECT_EQ(test.window("main")->close_requests, 0);
}

TEST_F(MenuRouting, FallsBackToMainWhenTheLastFocusedWindowIsGone) {
  // No other window gains the focus after this, so the label remembered last still names the
  // destroyed window when the click arrives.
  focus(second);
  (void)test.window(second)->destroy();
  click("view-fit");
  EXPECT_EQ(to("main"), (std::vector<DeliveredEvent>{{"menu:fit", ""}}));
}

TEST_F(MenuRouting, HasNoEffectWhenNeitherTheLastFocusedWindowNorMainIsOpen) {
  const std::string third = "window-w0000000000000100";
  test.open_window(third);
  test.listen_in(third, "menu:fit");
  focus(second);
  (void)test.window(second)->destroy();
  (void)test.window("main")->destroy();
  // The third window is open and listening but has never had the focus. It must not be picked as a
  // substitute, so the click is lost; once it gains the focus, the same click reaches it.
  click("view-fit");
  EXPECT_TRUE(to(third).empty());
  focus(third);
  click("view-fit");
  EXPECT_EQ(to(third), (std::vector<DeliveredEvent>{{"menu:fit", ""}}));
}

TEST(RunEvents, ACloseRequestOrALostPageDropsOnlyThatWindowsFile) {
  // A lost page is loaded afresh, untitled.
  for (const shell::WindowEventKind& kind : {shell::WindowEventKind{shell::WindowCloseRequested{}},
                                             shell::WindowEventKind{shell::WindowPageLost{}}}) {
    TestApp test;
    auto& files = *test.app().get_state<WindowFiles>();
    files.insert("main", "/home/ann/a.vyr");
    files.insert("window-w0000000000000000", "/home/ann/b.vyr");
    handle_run_event(test.app(), shell::WindowEvent{"main", kind});
    // This label has no entry. The event must pass without touching the entries of other windows,
    // which the last check confirms for `b.vyr`.
    handle_run_event(test.app(), shell::WindowEvent{"window-w0000000000000009", kind});
    EXPECT_EQ(files.find("main"), std::nullopt) << kind.index();
    EXPECT_EQ(files.find("window-w0000000000000000"), "/home/ann/b.vyr") << kind.index();
  }
}

TEST(RunEvents, SkipsEventsWhenTheStatesAreNotRegistered) {
  // This setup hook succeeds without registering any state, so the handlers find none to work on.
  // Getting through the three events is the main check; the last line adds that no state was
  // created on the way.
  TestApp test([](shell::AppHandle&) { return shell::Result<void>{}; });
  handle_run_event(test.app(), shell::WindowEvent{"main", shell::WindowFocused{true}});
  handle_run_event(test.app(), shell::WindowEvent{"main", shell::WindowCloseRequested{}});
  handle_run_event(test.app(), shell::ReadyEvent{});
  EXPECT_EQ(test.app().get_state<LastFocused>(), nullptr);
}

}  // namespace
}  // namespace vyr::app
