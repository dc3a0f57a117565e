#include "dialog_start.hpp"

namespace vyr::shell {
namespace {

bool is_folder(const std::filesystem::path& path) {
  std::error_code ignored;
  return std::filesystem::is_directory(path, ignored);
}

// The folder the default path names, and the name it ends in when that is not a folder itself.
DialogStart named_start(const std::string& default_path) {
  DialogStart start;
  if (default_path.empty()) return start;
  std::filesystem::path path(default_path);
  if (is_folder(path)) {
    start.folder = path;
    return start;
  }
  if (path.has_parent_path() && is_folder(path.parent_path())) start.folder = path.parent_path();
  if (path.has_filename()) start.name = path.filename().string();
  return start;
}

}  // namespace

DialogStart open_dialog_start(const std::string& default_path) {
  DialogStart start = named_start(default_path);
  start.name.reset();
  return start;
}

DialogStart save_dialog_start(const std::string& default_path, const UserFolders& user) {
  std::optional<std::filesystem::path> base;
  if (user.documents && is_folder(*user.documents)) base = user.documents;
  else if (user.home && is_folder(*user.home)) base = user.home;
  // A relative path is read from the user's folder, never from the working folder.
  std::filesystem::path path(default_path);
  if (base && !default_path.empty() && path.is_relative()) path = *base / path;
  DialogStart start = named_start(path.string());
  if (!start.folder) start.folder = base;
  return start;
}

}  // namespace vyr::shell
