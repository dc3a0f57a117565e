#include "atomic_file_write.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace vyr::shell {
namespace {

std::string system_error_text(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// Makes the rename itself durable; a folder that cannot be opened for this is not an error,
// the data is already on disk.
void sync_folder(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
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
mode_t mode_for(const std::filesystem::path& target) {
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0) return existing.st_mode & 07777;
  mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

std::optional<std::string> write_file_atomically(const std::filesystem::path& target,
                                                 std::string_view bytes) {
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');

  int fd = ::mkstemp(name.data());
  if (fd < 0) return system_error_text("cannot create a temporary file beside " + target.string());
  const std::filesystem::path temporary(name.data());

  auto fail = [&](const std::string& what) {
    std::string text = system_error_text(what);
    ::close(fd);
    ::unlink(temporary.c_str());
    return text;
  };

  if (::fchmod(fd, mode_for(target)) != 0) return fail("cannot set the mode of " + temporary.string());
  if (!write_all(fd, bytes)) return fail("cannot write " + temporary.string());
  if (::fsync(fd) != 0) return fail("cannot flush " + temporary.string());
  if (::close(fd) != 0) {
    std::string text = system_error_text("cannot close " + temporary.string());
    ::unlink(temporary.c_str());
    return text;
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    std::string text = system_error_text("cannot replace " + target.string());
    ::unlink(temporary.c_str());
    return text;
  }
  sync_folder(folder);
  return std::nullopt;
}

}  // namespace vyr::shell
