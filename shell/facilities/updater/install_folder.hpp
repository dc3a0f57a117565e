#pragma once
// The folder an install writes its installer (and an archive's other files) into. Another local
// user must not be able to change a byte of what is started from it, whatever the umask: the
// folder is made new with mode 0700 and every file in it is created new, without following a
// link, and made private on its own descriptor before anything is written.
#include "shell/facilities/fs/unique_fd.hpp"

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace vyr::shell::updater {

// Which file a name stood for when it was written.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
};

// Throws the UpdaterError for a call on `path` that failed with `error`: the system's text and the path.
[[noreturn]] void fail_on(int error, const std::filesystem::path& path);

class InstallFolder {
 public:
  // A new folder in `parent` named `prefix` and six random letters and digits.
  static InstallFolder create(const std::filesystem::path& parent, const std::string& prefix);

  InstallFolder(InstallFolder&&) = default;
  InstallFolder& operator=(InstallFolder&&) = delete;
  InstallFolder(const InstallFolder&) = delete;
  InstallFolder& operator=(const InstallFolder&) = delete;
  // Removes the folder and everything written into it, unless it was kept.
  ~InstallFolder();

  const std::filesystem::path& path() const { return path_; }

  // Makes the folder `relative` (a clean relative path) and the folders above it, each 0700.
  void make_folders(const std::filesystem::path& relative);
  // Creates the file `relative` new with mode 0600, for writing; its folders must exist.
  UniqueFd create_file(const std::filesystem::path& relative);
  // Writes the whole of `bytes`; the text of a failure names the file.
  static void write_all(int fd, std::span<const std::uint8_t> bytes, const std::filesystem::path& path);
  // Closes a file written through create_file: which file it was, for open_written.
  static FileIdentity close_written(UniqueFd file, const std::filesystem::path& path);
  // The file `name` of the folder itself, opened for reading, when it is still the one written.
  UniqueFd open_written(const std::string& name, FileIdentity written) const;

  // The installer runs from here: the folder stays after the program ends.
  void keep() { kept_ = true; }

 private:
  InstallFolder(std::filesystem::path path, UniqueFd fd) : path_(std::move(path)), fd_(std::move(fd)) {}
  static FileIdentity identity_of(int fd, const std::filesystem::path& path);
  // The descriptor of the folder `relative` (empty: this folder), opened without following links.
  UniqueFd open_folder(const std::filesystem::path& relative) const;

  std::filesystem::path path_;
  UniqueFd fd_;
  bool kept_ = false;
};

}  // namespace vyr::shell::updater
