/*
 * Opens a folder while refusing symbolic links, with one openat2 call where the kernel offers it
 * and otherwise by a walk from the root. Either way failure is an empty descriptor with the reason
 * in errno, so a caller must read errno before making another call.
 */
#include "folder_without_links.hpp"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>

#include <cerrno>
#include <string>

namespace vyr::shell {
namespace {

constexpr int folder_flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// -1 with errno ENOSYS (or EPERM from a sandbox filter) when the kernel offers no openat2.
int openat2_without_links(const std::filesystem::path& folder) {
#ifdef SYS_openat2
  // Zeroed because the kernel rejects a non-zero mode when no file is being created.
  open_how how{};
  how.flags = folder_flags;
  how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  return static_cast<int>(::syscall(SYS_openat2, AT_FDCWD, folder.c_str(), &how, sizeof how));
#else
  (void)folder;
  errno = ENOSYS;
  return -1;
#endif
}

}  // namespace

UniqueFd open_folder_without_links_by_components(const std::filesystem::path& folder) {
  if (!folder.is_absolute()) {
    errno = EINVAL;
    return UniqueFd{};
  }
  UniqueFd current(::open("/", folder_flags));
  if (!current) return current;
  for (const auto& part : folder.relative_path()) {
    const std::string name = part.string();
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      // Canonical paths hold none; climbing would leave the checked place.
      errno = EINVAL;
      return UniqueFd{};
    }
    // O_NOFOLLOW guards only the last component of a path, so each open takes a single name
    // relative to the folder before it.
    UniqueFd next(::openat(current.get(), name.c_str(), folder_flags | O_NOFOLLOW));
    if (!next) return next;
    current = std::move(next);
  }
  return current;
}

UniqueFd open_folder_without_links(const std::filesystem::path& folder) {
  if (!folder.is_absolute()) {
    errno = EINVAL;
    return UniqueFd{};
  }
  UniqueFd fd(openat2_without_links(folder));
  // E2BIG means the kernel does not know this size of `open_how`; other errors, such as ELOOP for
  // a link, are final.
  if (fd || (errno != ENOSYS && errno != EPERM && errno != E2BIG)) return fd;
  return open_folder_without_links_by_components(folder);
}

}  // namespace vyr::shell
