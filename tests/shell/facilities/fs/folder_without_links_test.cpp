#include "shell/facilities/fs/folder_without_links.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

namespace fs = std::filesystem;
using namespace vyr::shell;

// The kernel's openat2 and the walk by components used without it agree: a real folder opens,
// a link anywhere on the way or a relative path does not.
TEST(FolderWithoutLinks, OpensOnlyPathsWithoutLinks) {
  std::string pattern = (fs::temp_directory_path() / "vyr-nolinks-XXXXXX").string();
  const fs::path root = fs::canonical(::mkdtemp(pattern.data()));
  fs::create_directories(root / "real" / "inner");
  fs::create_directory_symlink(root / "real", root / "alias");
  std::ofstream(root / "real" / "file");

  using Open = UniqueFd (*)(const fs::path&);
  const std::pair<const char*, Open> ways[] = {{"openat2", open_folder_without_links},
                                               {"by components", open_folder_without_links_by_components}};
  struct Case {
    fs::path folder;
    bool opens;
  };
  const Case cases[] = {
      {root / "real" / "inner", true},
      {"/", true},
      {root / "alias" / "inner", false},
      {root / "alias", false},
      {root / "real" / "file", false},
      {root / "missing", false},
      {"real/inner", false},
  };
  for (const auto& [way, open] : ways) {
    for (const Case& c : cases) {
      errno = 0;
      UniqueFd fd = open(c.folder);
      EXPECT_EQ(static_cast<bool>(fd), c.opens) << way << ": " << c.folder;
      if (!c.opens) {
        EXPECT_NE(errno, 0) << way << ": " << c.folder;
      }
    }
  }
  fs::remove_all(root);
}
