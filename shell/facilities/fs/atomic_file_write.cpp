#include "atomic_file_write.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "unique_fd.hpp"

namespace vyr::shell {
namespace {

std::string system_error_text(const std::string& what, int error = errno) {
  return what + ": " + std::strerror(error);
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// A replaced document keeps its permissions; a new one gets the usual mode under the umask.
mode_t mode_for(int folder, const std::string& name) {
  struct stat existing {};
  if (::fstatat(folder, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(existing.st_mode)) {
    return existing.st_mode & 07777;
  }
  mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

std::string temporary_name(const std::string& name) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  static constexpr char digits[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string suffix(6, 'x');
  for (char& c : suffix) c = digits[random() % (sizeof digits - 1)];
  return "." + name + "." + suffix;
}

// Fills `fd` and makes the data durable before any name points at it.
std::optional<std::string> fill(int fd, std::string_view bytes, mode_t mode, const std::filesystem::path& shown) {
  if (::fchmod(fd, mode) != 0) return system_error_text("cannot set the mode of the new " + shown.string());
  if (!write_all(fd, bytes)) return system_error_text("cannot write the new " + shown.string());
  if (::fsync(fd) != 0) return system_error_text("cannot flush the new " + shown.string());
  return std::nullopt;
}

// Gives the unnamed file `fd` the name `link_name` in `folder`; fails with EEXIST when taken.
int link_unnamed(int fd, int folder, const std::string& link_name) {
  if (::linkat(fd, "", folder, link_name.c_str(), AT_EMPTY_PATH) == 0) return 0;
  if (errno != ENOENT && errno != EPERM) return errno;
  // AT_EMPTY_PATH needs a privilege; the descriptor's /proc entry does the same for everyone.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), folder, link_name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  return errno;
}

// The complete file under a temporary name, renamed over the target; the temporary name goes
// again whatever fails.
std::optional<std::string> rename_into_place(int folder, const std::string& temporary, const std::string& name,
                                             const std::filesystem::path& shown) {
  if (::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) {
    std::string text = system_error_text("cannot replace " + shown.string());
    ::unlinkat(folder, temporary.c_str(), 0);
    return text;
  }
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

}  // namespace

std::optional<std::string> write_file_atomically_named_at(int folder, const std::string& name,
                                                          std::string_view bytes,
                                                          const std::filesystem::path& shown) {
  const mode_t mode = mode_for(folder, name);
  std::string temporary;
  UniqueFd fd;
  for (int attempt = 0; attempt < 100 && !fd; ++attempt) {
    temporary = temporary_name(name);
    fd.reset(::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd && errno != EEXIST) break;
  }
  if (!fd) return system_error_text("cannot create a temporary file beside " + shown.string());
  if (auto error = fill(fd.get(), bytes, mode, shown)) {
    ::unlinkat(folder, temporary.c_str(), 0);
    return error;
  }
  if (::close(fd.release()) != 0) {
    std::string text = system_error_text("cannot close the new " + shown.string());
    ::unlinkat(folder, temporary.c_str(), 0);
    return text;
  }
  if (auto error = rename_into_place(folder, temporary, name, shown)) return error;
  sync_folder(folder);
  return std::nullopt;
}

std::optional<std::string> write_file_atomically_at(int folder, const std::string& name, std::string_view bytes,
                                                    const std::filesystem::path& shown) {
  const mode_t mode = mode_for(folder, name);
  UniqueFd fd(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  if (!fd) {
    if (unnamed_files_unsupported(errno)) return write_file_atomically_named_at(folder, name, bytes, shown);
    return system_error_text("cannot create a temporary file beside " + shown.string());
  }
  // Until it is linked, the file has no name: a write cut short leaves nothing behind.
  if (auto error = fill(fd.get(), bytes, mode, shown)) return error;

  int linked = link_unnamed(fd.get(), folder, name);  // a new document takes its name at once
  if (linked == ENOENT || linked == EPERM || linked == EOPNOTSUPP) {
    // No way to name an unnamed file here (no /proc, say): write a named one instead.
    return write_file_atomically_named_at(folder, name, bytes, shown);
  }
  if (linked == EEXIST) {
    std::string temporary;
    for (int attempt = 0; attempt < 100 && linked == EEXIST; ++attempt) {
      temporary = temporary_name(name);
      linked = link_unnamed(fd.get(), folder, temporary);
    }
    if (linked != 0) return system_error_text("cannot link the new " + shown.string(), linked);
    if (::close(fd.release()) != 0) {
      std::string text = system_error_text("cannot close the new " + shown.string());
      ::unlinkat(folder, temporary.c_str(), 0);
      return text;
    }
    if (auto error = rename_into_place(folder, temporary, name, shown)) return error;
  } else if (linked != 0) {
    return system_error_text("cannot link the new " + shown.string(), linked);
  } else if (::close(fd.release()) != 0) {
    return system_error_text("cannot close " + shown.string());
  }
  sync_folder(folder);
  return std::nullopt;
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
