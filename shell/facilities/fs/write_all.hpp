#pragma once
// Writes the whole of a buffer to a descriptor, however many writes that takes.
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace vyr::shell {

// False with errno set when a write fails; a write that takes nothing fails with EIO.
inline bool write_all(int fd, const void* data, std::size_t size) {
  const auto* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::write(fd, at, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    at += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace vyr::shell
