#pragma once
// The file a save writes beside its target before the target's name points at it: unnamed
// (O_TMPFILE) where the file system allows, otherwise under a hidden temporary name. Whatever
// name it was given goes again with the owner unless the file was committed to the target or kept.
// The same file, named in view, holds a copy of the old text while a file is written in place.
#include <sys/types.h>

#include <string>
#include <variant>

#include "unique_fd.hpp"

namespace vyr::shell {

class TemporaryFile {
 public:
  enum class Kind { unnamed, named };
  // A hidden temporary name, or one in view that says it holds the old text (old_copy_name_for).
  enum class Naming { temporary, old_copy };

  // The new file in `folder` for the target `name`, open for reading and writing, created with
  // `mode` under the umask; the error number when it cannot be made.
  static std::variant<TemporaryFile, int> create(int folder, const std::string& name, mode_t mode, Kind kind,
                                                 Naming naming = Naming::temporary);

  TemporaryFile(TemporaryFile&& other) noexcept;
  TemporaryFile& operator=(TemporaryFile&&) = delete;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile();

  int fd() const noexcept { return fd_.get(); }

  // Gives an unnamed file the target's name, failing with EEXIST when that is taken: the way a
  // new document appears complete at once. Commits on success.
  int link_as_target();
  // Gives an unnamed file a temporary name of its own (a named file has one already).
  int take_temporary_name();
  int close();
  // Renames the temporary name over the target. Commits on success.
  int rename_over_target();
  // Leaves the file under its own name when this goes.
  void keep() noexcept { committed_ = true; }
  // The file's own name in its folder; empty while it has none.
  const std::string& own_name() const noexcept { return temporary_; }

 private:
  TemporaryFile(int folder, std::string target, UniqueFd fd, std::string temporary, Naming naming)
      : folder_(folder),
        target_(std::move(target)),
        fd_(std::move(fd)),
        temporary_(std::move(temporary)),
        naming_(naming) {}

  int folder_;
  std::string target_;
  UniqueFd fd_;
  std::string temporary_;  // empty while the file has no name of its own
  Naming naming_;
  bool committed_ = false;
};

// A hidden name beside `name` that the folder's file system accepts: "." + name + "." + six
// random letters, the name shortened (at a character boundary) to stay within `name_max` bytes.
std::string temporary_name_for(const std::string& name, long name_max);
// A name in view beside `name` for a copy of its old text: name + ".old-" + six random letters,
// shortened the same way.
std::string old_copy_name_for(const std::string& name, long name_max);

}  // namespace vyr::shell
