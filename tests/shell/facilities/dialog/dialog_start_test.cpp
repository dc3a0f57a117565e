// Where the file choosers start: no display needed.
#include "shell/gtk/dialogs/dialog_start.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

using namespace vyr::shell;
namespace fs = std::filesystem;

namespace {

// A home folder with a documents folder and a project folder; the working folder is elsewhere.
class DialogStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folders.
    root_ = fs::temp_directory_path() / ("vyr-dialog-start-" + std::to_string(::getpid()));
    fs::create_directories(home() / "Documents" / "plans");
    fs::create_directories(root_ / "work" / "project");
    previous_ = fs::current_path();
    // Relative paths such as project/diagram.vyr now exist from the working folder, so a chooser
    // start resolved against it would show up as a wrong folder in the cases below.
    fs::current_path(root_ / "work");
  }
  void TearDown() override {
    // The working folder lies inside root_, so the process has to leave it before the tree is
    // deleted; otherwise the next call to current_path would fail.
    fs::current_path(previous_);
    fs::remove_all(root_);
  }
  fs::path home() const { return root_ / "home"; }
  fs::path documents() const { return home() / "Documents"; }

  fs::path root_;
  fs::path previous_;
};

TEST_F(DialogStartTest, SaveReadsWhatNamesNoFolderFromTheDocumentsFolderThenHome) {
  const UserFolders both{documents(), home()};
  const UserFolders home_only{std::nullopt, home()};
  // This folder is set but never created, which tests falling back to home separately from having
  // no documents folder at all.
  const UserFolders missing_documents{root_ / "no-such-folder", home()};
  struct Case {
    const char* what;
    std::string default_path;
    UserFolders user;
    std::optional<fs::path> folder;
    std::optional<std::string> name;
  };
  // Each row gives the default path, the user's folders, then the expected folder and name. For
  // plans/diagram.vyr the start is Documents/plans, which SetUp made; for project/diagram.vyr
  // there is no Documents/project, so the folder falls back to Documents and the name is kept.
  const Case cases[] = {
      {"only a name", "diagram.vyr", both, documents(), "diagram.vyr"},
      {"only a name, no documents folder", "diagram.vyr", home_only, home(), "diagram.vyr"},
      {"only a name, the documents folder missing", "diagram.vyr", missing_documents, home(), "diagram.vyr"},
      {"nothing", "", both, documents(), std::nullopt},
      {"a relative folder and name, read from the documents folder", "plans/diagram.vyr", both, documents() / "plans", "diagram.vyr"},
      {"a relative name whose folder exists only in the working folder", "project/diagram.vyr", both, documents(), "diagram.vyr"},
      {"an absolute folder and name", (root_ / "work/project/d.bpmn").string(), both, root_ / "work/project", "d.bpmn"},
      {"an absolute folder", (root_ / "work/project").string(), both, root_ / "work/project", std::nullopt},
      {"an absolute name in a folder that does not exist", (root_ / "gone/d.vyr").string(), both, documents(), "d.vyr"},
      {"no user folder at all", "diagram.vyr", UserFolders{}, std::nullopt, "diagram.vyr"},
  };
  for (const Case& c : cases) {
    DialogStart start = save_dialog_start(c.default_path, c.user);
    EXPECT_EQ(start.folder, c.folder) << c.what;
    EXPECT_EQ(start.name, c.name) << c.what;
  }
}

TEST_F(DialogStartTest, OpenStartsOnlyInAFolderThePathNames) {
  EXPECT_EQ(open_dialog_start("").folder, std::nullopt);
  EXPECT_EQ(open_dialog_start((root_ / "work/project/d.vyr").string()).folder, root_ / "work/project");
  EXPECT_EQ(open_dialog_start((root_ / "work/project").string()).folder, root_ / "work/project");
  // Even when the path names a file, opening takes only its folder and suggests no name.
  EXPECT_EQ(open_dialog_start((root_ / "work/project/d.vyr").string()).name, std::nullopt);
}

}  // namespace
