#include "old_text_copy.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace vyr::shell {
namespace {

constexpr size_t kChunk = 1 << 20;

using Kind = TemporaryFile::Kind;

bool write_all_at(int fd, const char* data, size_t size, off_t at) {
  while (size > 0) {
    ssize_t written = ::pwrite(fd, data, size, at);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
    at += written;
  }
  return true;
}

// Copies `from` into `to` from the start to the end of `from`; the bytes copied, or -1.
off_t copy_content(int from, int to) {
  std::vector<char> chunk(kChunk);
  off_t at = 0;
  for (;;) {
    ssize_t got = ::pread(from, chunk.data(), chunk.size(), at);
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) return at;
    if (!write_all_at(to, chunk.data(), static_cast<size_t>(got), at)) return -1;
    at += got;
  }
}

// Readable by the user alone, whatever the folder would give a new file (a default ACL, say).
bool make_private(int fd) {
  if (::fremovexattr(fd, "system.posix_acl_access") != 0 && errno != ENODATA && errno != ENOTSUP) return false;
  return ::fchmod(fd, 0600) == 0;
}

bool unnamed_files_unsupported(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT;
}
bool naming_unsupported(int error) { return error == ENOENT || error == EPERM || error == EOPNOTSUPP; }

struct Copied {
  TemporaryFile file;
  off_t size;
};

// The whole copy in `folder`, named and flushed; the error number when it cannot be made there.
std::variant<Copied, int> copy_into(int folder, const std::string& name, int source) {
  for (Kind kind : {Kind::unnamed, Kind::named}) {
    // Unnamed first: a copy cut short by a kill then leaves nothing behind.
    auto created = TemporaryFile::create(folder, name, 0600, kind, TemporaryFile::Naming::old_copy);
    if (int* error = std::get_if<int>(&created)) {
      if (kind == Kind::unnamed && unnamed_files_unsupported(*error)) continue;
      return *error;
    }
    TemporaryFile& file = std::get<TemporaryFile>(created);
    if (!make_private(file.fd())) return errno;
    const off_t size = copy_content(source, file.fd());
    if (size < 0 || ::fsync(file.fd()) != 0) return errno;
    if (int error = file.take_temporary_name()) {
      if (kind == Kind::unnamed && naming_unsupported(error)) continue;
      return error;
    }
    ::fsync(folder);  // the copy's name on disk too
    return Copied{std::move(file), size};
  }
  return EOPNOTSUPP;
}

// The program's private folder, made 0700 when missing; -1 with errno when it cannot be used.
UniqueFd open_private_folder(const std::filesystem::path& folder) {
  if (folder.empty() || !folder.is_absolute()) {
    errno = ENOENT;
    return UniqueFd{};
  }
  std::error_code ignored;
  std::filesystem::create_directories(folder.parent_path(), ignored);
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return UniqueFd{};
  UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) return fd;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return UniqueFd{};
  // Another user's folder (put there before us) is no private place.
  if (info.st_uid != ::geteuid()) {
    errno = EPERM;
    return UniqueFd{};
  }
  if ((info.st_mode & 077) != 0 && ::fchmod(fd.get(), 0700) != 0) return UniqueFd{};
  return fd;
}

}  // namespace

std::variant<OldTextCopy, std::string> OldTextCopy::make(int source, int folder, const std::string& name,
                                                         const std::filesystem::path& shown,
                                                         const std::filesystem::path& private_folder) {
  auto beside = copy_into(folder, name, source);
  if (auto* copied = std::get_if<Copied>(&beside)) {
    return OldTextCopy(std::move(copied->file), UniqueFd{}, shown.parent_path(), copied->size);
  }
  int error = std::get<int>(beside);
  if (!private_folder.empty()) {
    UniqueFd own = open_private_folder(private_folder);
    if (!own) {
      error = errno;
    } else {
      auto inside = copy_into(own.get(), name, source);
      if (auto* copied = std::get_if<Copied>(&inside)) {
        return OldTextCopy(std::move(copied->file), std::move(own), private_folder, copied->size);
      }
      error = std::get<int>(inside);
    }
  }
  return "cannot keep a copy of " + shown.string() + " before writing it in place: " + std::strerror(error);
}

bool OldTextCopy::restore_into(int file) const {
  const off_t copied = copy_content(file_.fd(), file);
  return copied == size_ && ::ftruncate(file, size_) == 0 && ::fsync(file) == 0;
}

}  // namespace vyr::shell
