#pragma once
// Where a file chooser starts. A default path names a folder to start in, a file name to
// suggest, or both. A save chooser reads a relative path (only a name, say) from the user's
// documents folder, or from the home folder when there is none, and starts there when the path
// names no folder that exists: left to itself the toolkit would start in the program's working
// folder.
#include <filesystem>
#include <optional>
#include <string>

namespace vyr::shell {

struct UserFolders {
  std::optional<std::filesystem::path> documents;
  std::optional<std::filesystem::path> home;
};

struct DialogStart {
  std::optional<std::filesystem::path> folder;  // none: the toolkit's own choice
  std::optional<std::string> name;              // the file name a save chooser suggests
};

DialogStart open_dialog_start(const std::string& default_path);
DialogStart save_dialog_start(const std::string& default_path, const UserFolders& user);

}  // namespace vyr::shell
