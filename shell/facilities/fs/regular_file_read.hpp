#pragma once
// Reads a whole regular file into one buffer. The file is opened non-blocking and checked after
// the open, so a FIFO, a device or a socket in its place is refused at once instead of holding
// the thread (an open of a FIFO without a writer never returns).
#include <cstddef>
#include <string>
#include <variant>

namespace vyr::shell {

struct FileReadFailure {
  enum class Kind {
    cannot_open,  // `error` holds the errno
    folder,
    not_regular,
    too_large,    // more than the limit
    cannot_read,  // `error` holds the errno
  };
  Kind kind;
  int error = 0;
};

enum class FinalLink { refuse, follow };

// `name` relative to the folder descriptor `folder` (or AT_FDCWD). With FinalLink::refuse a
// symbolic link in the file's place fails the open (ELOOP).
std::variant<std::string, FileReadFailure> read_regular_file(int folder, const char* name, FinalLink final_link,
                                                             std::size_t limit);

}  // namespace vyr::shell
