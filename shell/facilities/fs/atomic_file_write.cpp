#include "atomic_file_write.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <variant>

#include "file_protection.hpp"
#include "old_text_copy.hpp"
#include "temporary_file.hpp"
#include "unique_fd.hpp"
#include "write_all.hpp"

namespace vyr::shell {
namespace {

std::string system_error_text(const std::string& what, int error = errno) {
  return what + ": " + std::strerror(error);
}

// The regular file at the target's name, opened for writing without following a link; `handle`
// names it without opening it (for a second, reading open).
struct ExistingFile {
  UniqueFd handle;
  UniqueFd fd;
  struct stat info {};
};
struct NoFile {};
using Target = std::variant<NoFile, ExistingFile, std::string>;

// Opens the file that `handle` names once more, with `flags`: through its /proc entry, or by name
// where there is no /proc, as long as the name still holds that very file.
UniqueFd reopen(const ExistingFile& file, int folder, const std::string& name, int flags) {
  const std::string self = "/proc/self/fd/" + std::to_string(file.handle.get());
  UniqueFd fd(::open(self.c_str(), flags | O_NOCTTY | O_CLOEXEC));
  if (fd || errno != ENOENT) return fd;
  fd.reset(::openat(folder, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat info {};
  if (fd && (::fstat(fd.get(), &info) != 0 || info.st_dev != file.info.st_dev || info.st_ino != file.info.st_ino)) {
    errno = ESTALE;
    return UniqueFd{};
  }
  return fd;
}

// The rule the kernel applies to creating opens (protected_regular): in a folder that every user
// may write and that keeps its entries to their owners, a file that neither the user nor the
// folder's owner owns was put there by someone else, and the document must not go into it.
bool someone_elses_in_shared_folder(int folder, const struct stat& file) {
  struct stat place {};
  if (::fstat(folder, &place) != 0) return false;
  const bool shared = (place.st_mode & S_ISVTX) != 0 && (place.st_mode & S_IWOTH) != 0;
  return shared && file.st_uid != ::geteuid() && file.st_uid != place.st_uid;
}

Target open_target(int folder, const std::string& name, const std::filesystem::path& shown) {
  ExistingFile file;
  // Looked at, never opened, first: opening a FIFO or a device node can block or act.
  const std::string cannot_open = "cannot open " + shown.string() + " for writing";
  file.handle.reset(::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (!file.handle && errno == ENOENT) return NoFile{};
  // What cannot be looked at is not taken for absent: a rename would part it from its links.
  if (!file.handle || ::fstat(file.handle.get(), &file.info) != 0) return system_error_text(cannot_open);
  // A link put there since the path was checked is replaced, never followed; a folder fails at
  // the rename.
  if (S_ISLNK(file.info.st_mode) || S_ISDIR(file.info.st_mode)) return NoFile{};
  if (!S_ISREG(file.info.st_mode)) return shown.string() + " is not a regular file";
  if (someone_elses_in_shared_folder(folder, file.info)) {
    return cannot_open + ": another user's file in a world-writable sticky folder";
  }
  // The open for writing is the permission check, ACLs included: a file the user may not write
  // stays as it is even in a folder where a rename would replace it.
  file.fd = reopen(file, folder, name, O_WRONLY);
  if (!file.fd) {
    if (errno == ENOENT || errno == ELOOP) return NoFile{};
    return system_error_text(cannot_open);
  }
  return file;
}

// Writes over the existing file's own content, so that its owner, ACL, attributes and every hard
// link keep it. A whole copy of the old text is made and flushed first and goes once the new text
// is on disk: a kill at any moment leaves the old text or the new one whole, or the old one whole
// in the copy. A write that fails part-way puts the old text back from the copy.
std::optional<std::string> write_in_place(ExistingFile& file, int folder, const std::string& name,
                                          std::string_view bytes, const std::filesystem::path& shown,
                                          const std::filesystem::path& private_copies) {
  const int fd = file.fd.get();
  const off_t length = static_cast<off_t>(bytes.size());
  // Blocks reserved first: a full disk fails the save before the old text is touched.
  if (length > file.info.st_size && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length) != 0 && errno != EOPNOTSUPP) {
    return system_error_text("cannot write " + shown.string());
  }
  UniqueFd reader = reopen(file, folder, name, O_RDONLY);
  if (!reader) {
    return "cannot keep a copy of " + shown.string() + " before writing it in place: " + std::strerror(errno);
  }
  auto made = OldTextCopy::make(reader.get(), folder, name, shown, private_copies);
  if (auto* refusal = std::get_if<std::string>(&made)) return std::move(*refusal);
  OldTextCopy& copy = std::get<OldTextCopy>(made);

  // The new content gets no setuid or setgid; where the user may not change the mode, the
  // kernel drops those bits at the write itself.
  if ((file.info.st_mode & (S_ISUID | S_ISGID)) != 0 && ::fchmod(fd, saved_mode(file.info.st_mode)) != 0 &&
      errno != EPERM) {
    return system_error_text("cannot set the mode of " + shown.string());
  }
  std::optional<std::string> failure;
  if (!write_all(fd, bytes.data(), bytes.size()) || ::ftruncate(fd, length) != 0) {
    failure = system_error_text("cannot write " + shown.string());
  } else if (::fsync(fd) != 0) {
    failure = system_error_text("cannot flush " + shown.string());
  }
  if (failure) {
    if (!copy.restore_into(fd)) {
      copy.keep();
      *failure += "; its old text is kept in " + copy.path().string();
    }
    return failure;
  }
  // The new text is on disk: the copy goes (a failing close changes nothing of that).
  ::close(file.fd.release());
  return std::nullopt;
}

void sync_folder(int folder) {
  // Makes the new name durable; the data is on disk already, so a failure here is no error.
  ::fsync(folder);
}

// Whether O_TMPFILE failed because this file system (or kernel) has no unnamed files.
bool unnamed_files_unsupported(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT;
}

// Whether an unnamed file cannot be given a name here (no /proc, say).
bool naming_unsupported(int error) { return error == ENOENT || error == EPERM || error == EOPNOTSUPP; }

using Kind = TemporaryFile::Kind;

// How a save with one kind of temporary file ended: `error` (none once saved), unless the folder's
// file system cannot make or name that kind, when the save is still to be done with a named one.
struct Outcome {
  bool kind_unsupported = false;
  std::optional<std::string> error;

  static Outcome unsupported_kind() { return {true, std::nullopt}; }
};

// Saves through a new file of `kind` beside the target, or over `existing` in place where the
// new file cannot be made or cannot take its protection.
Outcome replace(int folder, const std::string& name, std::string_view bytes, const std::filesystem::path& shown,
                ExistingFile* existing, Kind kind, const std::filesystem::path& private_copies) {
  auto in_place = [&] { return write_in_place(*existing, folder, name, bytes, shown, private_copies); };
  // A new document gets the usual mode under the umask (the kernel applies it); a replacement
  // stays private until it has the old file's protection.
  auto created = TemporaryFile::create(folder, name, existing ? 0600 : 0666, kind);
  if (int* error = std::get_if<int>(&created)) {
    if (kind == Kind::unnamed && unnamed_files_unsupported(*error)) return Outcome::unsupported_kind();
    // No new file can be made beside it (a folder the user may not write, say): the file itself
    // is still the user's to write.
    if (existing) return {.error = in_place()};
    return {.error = system_error_text("cannot create a temporary file beside " + shown.string(), *error)};
  }
  TemporaryFile& file = std::get<TemporaryFile>(created);
  // The protection before the bytes: a file whose protection the new one cannot carry is written
  // in place, and the document is written once.
  if (existing && !copy_protection(existing->fd.get(), existing->info, file.fd())) {
    return {.error = in_place()};
  }
  // Cut short, an unnamed file vanishes with the process; a named one goes with `file` (a kill leaves it).
  if (!write_all(file.fd(), bytes.data(), bytes.size())) return {.error = system_error_text("cannot write the new " + shown.string())};
  if (::fsync(file.fd()) != 0) return {.error = system_error_text("cannot flush the new " + shown.string())};

  if (kind == Kind::unnamed && !existing) {
    const int linked = file.link_as_target();  // a new document takes its name at once
    if (linked == 0) {
      if (int error = file.close()) return {.error = system_error_text("cannot close " + shown.string(), error)};
      sync_folder(folder);
      return {};
    }
    if (naming_unsupported(linked)) return Outcome::unsupported_kind();
    if (linked != EEXIST) return {.error = system_error_text("cannot link the new " + shown.string(), linked)};
  }
  if (int error = file.take_temporary_name()) {
    if (naming_unsupported(error)) return Outcome::unsupported_kind();
    return {.error = system_error_text("cannot link the new " + shown.string(), error)};
  }
  if (int error = file.close()) return {.error = system_error_text("cannot close the new " + shown.string(), error)};
  if (int error = file.rename_over_target()) {
    // A name that cannot be replaced (a file bind-mounted there) still takes a write in place.
    if (existing && error == EBUSY) return {.error = in_place()};
    return {.error = system_error_text("cannot replace " + shown.string(), error)};
  }
  sync_folder(folder);
  return {};
}

std::optional<std::string> save_at(int folder, const std::string& name, std::string_view bytes,
                                   const std::filesystem::path& shown, Kind kind,
                                   const std::filesystem::path& private_copies) {
  Target target = open_target(folder, name, shown);
  if (auto* refusal = std::get_if<std::string>(&target)) return std::move(*refusal);
  ExistingFile* existing = std::get_if<ExistingFile>(&target);
  // A rename would part this name from the file's other links.
  if (existing && existing->info.st_nlink > 1) {
    return write_in_place(*existing, folder, name, bytes, shown, private_copies);
  }

  Outcome outcome = replace(folder, name, bytes, shown, existing, kind, private_copies);
  // Only an unnamed file can be unsupported, so the named one settles it.
  if (outcome.kind_unsupported) outcome = replace(folder, name, bytes, shown, existing, Kind::named, private_copies);
  return outcome.error;
}

}  // namespace

std::optional<std::string> write_file_atomically_named_at(int folder, const std::string& name,
                                                          std::string_view bytes,
                                                          const std::filesystem::path& shown,
                                                          const std::filesystem::path& private_copies) {
  return save_at(folder, name, bytes, shown, Kind::named, private_copies);
}

std::optional<std::string> write_file_atomically_named_at(int folder, const std::string& name,
                                                          std::string_view bytes,
                                                          const std::filesystem::path& shown) {
  return save_at(folder, name, bytes, shown, Kind::named, {});
}

std::optional<std::string> write_file_atomically_at(int folder, const std::string& name, std::string_view bytes,
                                                    const std::filesystem::path& shown,
                                                    const std::filesystem::path& private_copies) {
  return save_at(folder, name, bytes, shown, Kind::unnamed, private_copies);
}

std::optional<std::string> write_file_atomically_at(int folder, const std::string& name, std::string_view bytes,
                                                    const std::filesystem::path& shown) {
  return save_at(folder, name, bytes, shown, Kind::unnamed, {});
}

std::optional<std::string> write_file_atomically(const std::filesystem::path& target,
                                                 std::string_view bytes) {
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  UniqueFd folder_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder_fd) return system_error_text("cannot create a temporary file beside " + target.string());
  return write_file_atomically_at(folder_fd.get(), target.filename().string(), bytes, target);
}

}  // namespace vyr::shell
