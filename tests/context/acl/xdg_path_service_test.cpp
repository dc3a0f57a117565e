/*
 * Tests how XdgPathService turns a BaseDirectory into a folder, using environment values, the
 * user-dirs.dirs file and defaults below the home folder, or into nothing. The variables reach the
 * service through a lookup function, so each test decides which of them are set. Only the first
 * test writes a user-dirs.dirs file, inside a TempTree that serves as the home.
 */
#include "context/acl/xdg_path_service.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "temp_tree.hpp"

namespace vyr::context {
namespace {

namespace fs = std::filesystem;

// The returned function owns the map, so it can outlive this call. A name that is not listed gives
// nullopt, which differs from a variable set to an empty text.
EnvironmentLookup environment(std::map<std::string, std::string> values) {
  return [values = std::move(values)](const std::string& name) -> std::optional<std::string> {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

TEST(XdgPathService, UserDirectoriesComeFromTheUserDirsFile) {
  testing::TempTree tree;
  const fs::path home = tree.dir("home");
  // An ofstream creates no folders, so .config has to exist before the file is opened.
  tree.dir("home/.config");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the service is built. The lines cover $HOME, an absolute path, a relative one, escaped
  // quotes and a line that is no assignment.
  std::ofstream(home / ".config" / "user-dirs.dirs")
      << "# written by xdg-user-dirs-update\n"
         "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
         "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
         "XDG_DOWNLOAD_DIR=\"/data/downloads\"\n"
         "XDG_MUSIC_DIR=\"relative/ignored\"\n"
         "XDG_VIDEOS_DIR=\"$HOME/My \\\"Videos\\\"\"\n"
         "garbage line\n";
  const XdgPathService service("studio.vyr.vyr-studio",
                               environment({{"HOME", home.string()}, {"TMPDIR", "/scratch"}}),
                               fs::path("/opt/vyr"));
  struct Case {
    BaseDirectory directory;
    std::optional<fs::path> folder;
  } cases[] = {
      {BaseDirectory::home, home},
      {BaseDirectory::desktop, home / "Schreibtisch"},
      {BaseDirectory::document, home / "Dokumente"},
      {BaseDirectory::download, fs::path("/data/downloads")},
      {BaseDirectory::audio, std::nullopt},
      {BaseDirectory::video, home / "My \"Videos\""},
      {BaseDirectory::picture, std::nullopt},
      {BaseDirectory::config, home / ".config"},
      {BaseDirectory::app_config, home / ".config" / "studio.vyr.vyr-studio"},
      {BaseDirectory::app_data, home / ".local/share" / "studio.vyr.vyr-studio"},
      {BaseDirectory::app_cache, home / ".cache" / "studio.vyr.vyr-studio"},
      {BaseDirectory::app_log, home / ".local/share" / "studio.vyr.vyr-studio" / "logs"},
      {BaseDirectory::runtime, std::nullopt},
      {BaseDirectory::temp, fs::path("/scratch")},
      {BaseDirectory::resource, fs::path("/opt/vyr")},
  };
  // Audio is empty because its value is relative, picture because the file has no line for it, and
  // runtime because its variable is not set. In the video line the file holds backslash-quote
  // pairs, which become plain quotes in the folder name.
  for (const auto& c : cases) {
    EXPECT_EQ(service.folder(c.directory), c.folder) << static_cast<int>(c.directory);
  }
}

TEST(XdgPathService, XdgVariablesWinAndRelativeValuesAreIgnored) {
  // XDG_CONFIG_HOME is absolute and replaces the default, while "rel" is ignored and cache falls
  // back to .cache below HOME.
  const XdgPathService service(
      "id", environment({{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/cfg"}, {"XDG_CACHE_HOME", "rel"},
                         {"XDG_RUNTIME_DIR", "/run/user/1000"}}));
  EXPECT_EQ(service.folder(BaseDirectory::config), fs::path("/cfg"));
  EXPECT_EQ(service.folder(BaseDirectory::cache), fs::path("/home/u/.cache"));
  EXPECT_EQ(service.folder(BaseDirectory::runtime), fs::path("/run/user/1000"));
  EXPECT_EQ(service.folder(BaseDirectory::desktop), fs::path("/home/u/Desktop"));
  EXPECT_EQ(service.folder(BaseDirectory::temp), fs::path("/tmp"));
  // No resource folder was passed to the constructor, and nothing is put in its place.
  EXPECT_EQ(service.folder(BaseDirectory::resource), std::nullopt);
}

TEST(XdgPathService, WithoutAHomeTheHomeBasedFoldersAreMissing) {
  // A relative HOME counts as no home at all, so everything derived from it is empty too instead
  // of becoming a relative path.
  const XdgPathService service("id", environment({{"HOME", "relative"}}));
  EXPECT_EQ(service.folder(BaseDirectory::home), std::nullopt);
  EXPECT_EQ(service.folder(BaseDirectory::desktop), std::nullopt);
  EXPECT_EQ(service.folder(BaseDirectory::app_data), std::nullopt);
}

}  // namespace
}  // namespace vyr::context
