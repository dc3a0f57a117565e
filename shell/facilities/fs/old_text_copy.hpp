#pragma once
// A whole copy of a file's old text, kept while the file itself is written in place, so that a
// kill or a failure part-way always leaves the old text somewhere whole. The copy is made new
// and private to the user (mode 0600, no ACL), flushed to disk and named before the first byte
// of the file changes, and goes again once the new text is on disk. It lives beside the file as
// "<name>.old-XXXXXX" where the folder takes a new file, otherwise in the program's own private
// folder (`private_folder`, created 0700 when missing).
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "temporary_file.hpp"

namespace vyr::shell {

class OldTextCopy {
 public:
  // Copies everything `source` (open for reading) holds. `folder`/`name` is the file, `shown`
  // its path for texts. The reason when no copy can be made in either place.
  static std::variant<OldTextCopy, std::string> make(int source, int folder, const std::string& name,
                                                     const std::filesystem::path& shown,
                                                     const std::filesystem::path& private_folder);

  // Writes the old text back over `file` after an in-place write failed part-way, and flushes
  // it; false when that failed too.
  bool restore_into(int file) const;
  // The copy then stays under its name after this goes: the file holds no whole text.
  void keep() noexcept { file_.keep(); }
  std::filesystem::path path() const { return folder_path_ / file_.own_name(); }

 private:
  OldTextCopy(TemporaryFile file, UniqueFd private_folder, std::filesystem::path folder_path, off_t size)
      : private_folder_(std::move(private_folder)),
        file_(std::move(file)),
        folder_path_(std::move(folder_path)),
        size_(size) {}

  UniqueFd private_folder_;  // open while the copy lives there (declared first: closed after the file went)
  TemporaryFile file_;
  std::filesystem::path folder_path_;
  off_t size_;
};

}  // namespace vyr::shell
