#include "regular_file_read.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "unique_fd.hpp"

namespace vyr::shell {
namespace {

std::optional<FileReadFailure> refuse_kind(mode_t mode) {
  if (S_ISDIR(mode)) return FileReadFailure{FileReadFailure::Kind::folder};
  if (!S_ISREG(mode)) return FileReadFailure{FileReadFailure::Kind::not_regular};
  return std::nullopt;
}

}  // namespace

std::variant<std::string, FileReadFailure> read_regular_file(int folder, const char* name, FinalLink final_link,
                                                             std::size_t limit) {
  const bool follow = final_link == FinalLink::follow;
  // A look before the open keeps devices from being opened at all; the check after it is the
  // one that counts, since the entry can change in between.
  struct stat before {};
  if (::fstatat(folder, name, &before, follow ? 0 : AT_SYMLINK_NOFOLLOW) == 0 && !S_ISLNK(before.st_mode)) {
    if (auto refused = refuse_kind(before.st_mode)) return *refused;
  }
  UniqueFd fd(::openat(folder, name,
                       O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW)));
  if (!fd) return FileReadFailure{FileReadFailure::Kind::cannot_open, errno};
  struct stat opened {};
  if (::fstat(fd.get(), &opened) != 0) return FileReadFailure{FileReadFailure::Kind::cannot_read, errno};
  if (auto refused = refuse_kind(opened.st_mode)) return *refused;
  if (static_cast<unsigned long long>(opened.st_size) > limit) return FileReadFailure{FileReadFailure::Kind::too_large};

  // One buffer of the file's size and a byte more, so the read that meets the end needs no
  // room of its own; a file that grows meanwhile is read on up to the limit.
  std::string bytes(static_cast<std::size_t>(opened.st_size) + 1, '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      if (bytes.size() > limit) return FileReadFailure{FileReadFailure::Kind::too_large};
      bytes.resize(bytes.size() + 4096);
    }
    const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      return FileReadFailure{FileReadFailure::Kind::cannot_read, errno};
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  if (filled > limit) return FileReadFailure{FileReadFailure::Kind::too_large};
  bytes.resize(filled);
  return bytes;
}

}  // namespace vyr::shell
