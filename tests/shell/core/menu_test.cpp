// Accelerators, menu installation and the menu handler.
#include "shell/core/accelerator.hpp"
#include "tests/shell/core/shell_fixture.hpp"

namespace vyr::shell::testing {
namespace {

// Covers the way from accelerator text to an installed menu and on to a click. The parser is
// tested alone with a table, while the menu tests run an application and read the installed menu
// from the backend's record. Clicks are sent through the host as the platform would send them, and
// the ids and labels of predefined items are checked without an application.
TEST(Accelerators, ReadsTheMenuTablesSyntax) {
  struct Case {
    const char* text;
    Accelerator expected;
  };
  // CmdOrCtrl and Ctrl both set the first flag, Shift the second and Alt the third. Letters come
  // out in lower case, so N gives n, while F4 stays as it is. In Ctrl++ the first plus separates
  // and the second is the key, the same key that the word Plus gives.
  const std::vector<Case> cases{
      {"CmdOrCtrl+N", {true, false, false, false, "n"}},
      {"CmdOrCtrl+Shift+S", {true, true, false, false, "s"}},
      {"CmdOrCtrl+Plus", {true, false, false, false, "+"}},
      {"CmdOrCtrl+-", {true, false, false, false, "-"}},
      {"CmdOrCtrl+0", {true, false, false, false, "0"}},
      {"CmdOrCtrl+\\", {true, false, false, false, "\\"}},
      {"Ctrl++", {true, false, false, false, "+"}},
      {"Alt+F4", {false, false, true, false, "F4"}},
  };
  for (const auto& c : cases) {
    auto parsed = parse_accelerator(c.text);
    ASSERT_TRUE(parsed.ok()) << c.text << ": " << parsed.error();
    EXPECT_EQ(parsed.value(), c.expected) << c.text;
  }
  // In turn: no text, no key after the separator, an unknown modifier, a function key out of
  // range, and modifiers without a key.
  for (const char* bad : {"", "CmdOrCtrl+", "Hyper+S", "CmdOrCtrl+F25", "CmdOrCtrl+Shift"}) {
    EXPECT_FALSE(parse_accelerator(bad).ok()) << bad;
  }
}

class Menus : public ShellFixture {
 protected:
  void SetUp() override {
    AppBuilder builder;
    start(builder);
  }
};

TEST_F(Menus, InstallsAValidMenuAndRefusesABadAccelerator) {
  Menu menu;
  menu.submenus.push_back(make_submenu("File", true, {MenuItem{"file-new", "New", true, "CmdOrCtrl+N"}}));
  ASSERT_TRUE(handle().set_app_menu(menu).ok());
  // Asserted and not just expected, since the next line reads the optional and would be undefined
  // if it were empty.
  ASSERT_TRUE(record->menu);
  EXPECT_EQ(std::get<MenuItem>(record->menu->submenus[0].items[0]).id, "file-new");

  Menu bad;
  // This item is built directly, so its accelerator is not checked until the menu is installed.
  bad.submenus.push_back(make_submenu("View", true, {MenuItem{"x", "X", true, "CmdOrCtrl+Nope"}}));
  auto refused = handle().set_app_menu(bad);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "invalid accelerator \"CmdOrCtrl+Nope\": unknown key \"Nope\"");
  // The refusal comes before the backend is asked, so the record still holds the first menu.
  EXPECT_EQ(std::get<MenuItem>(record->menu->submenus[0].items[0]).id, "file-new") << "old menu stays";
  // The factory function checks the accelerator itself and fails without any menu being involved.
  EXPECT_FALSE(make_menu_item("x", "X", true, "Bad+Key").ok());
}

TEST_F(Menus, EveryClickReachesTheHandlerOnceWithItsId) {
  std::vector<std::string> ids;
  handle().register_menu_handler([&](AppHandle&, const MenuEvent& event) { ids.push_back(event.id); });
  // Nothing is pumped between the clicks and the check, so the handler has to run within
  // menu_event.
  record->host->menu_event("file-save");
  // Predefined items reach the handler as well, under an id with its own prefix.
  record->host->menu_event(predefined_id(PredefinedKind::Copy));
  EXPECT_EQ(ids, (std::vector<std::string>{"file-save", "vyr-predefined-copy"}));
}

TEST(PredefinedItems, KeepTheirDefaultLabelsAndIdsApartFromTheProgramsOwn) {
  // The ampersand marks the letter used as the keyboard mnemonic, here the t of Cut.
  EXPECT_EQ(default_predefined_text(PredefinedKind::Cut), "Cu&t");
  EXPECT_EQ(default_predefined_text(PredefinedKind::Copy), "&Copy");
  EXPECT_EQ(default_predefined_text(PredefinedKind::Paste), "&Paste");
  EXPECT_EQ(default_predefined_text(PredefinedKind::SelectAll), "Select &All");
  EXPECT_EQ(default_predefined_text(PredefinedKind::Hide), "&Hide");
  EXPECT_EQ(default_predefined_text(PredefinedKind::Services), "Services");
  for (auto kind : {PredefinedKind::About, PredefinedKind::Quit, PredefinedKind::Undo}) {
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(predefined_id(kind).rfind("vyr-predefined-", 0), 0u);
  }
}

}  // namespace
}  // namespace vyr::shell::testing
