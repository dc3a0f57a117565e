/*
 * Creates a file beside its target, either unnamed or under a random name, and later moves it into
 * place by linking or renaming. Names are found by trying random candidates until the kernel
 * accepts one, so no separate existence check is needed. The object owns its descriptor and its
 * own name but only borrows the folder descriptor, which must stay open until the object is gone.
 */
#include "temporary_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>

namespace vyr::shell {
namespace {

constexpr int kNameAttempts = 100;

long name_max_of(int folder) {
  // fpathconf gives -1 both on failure and when there is no fixed limit; either way 255 is used.
  long max = ::fpathconf(folder, _PC_NAME_MAX);
  return max > 0 ? max : 255;
}

using Naming = TemporaryFile::Naming;

// Runs `attempt` (0 or an error number) under fresh names while the name is taken.
template <class Attempt>
int under_fresh_name(int folder, const std::string& name, Naming naming, std::string& chosen, Attempt attempt) {
  const long name_max = name_max_of(folder);
  // Starting from EEXIST lets the first attempt run. Another error ends the loop at once, and
  // after 100 taken names EEXIST itself is returned.
  int error = EEXIST;
  for (int tries = 0; tries < kNameAttempts && error == EEXIST; ++tries) {
    chosen = naming == Naming::temporary ? temporary_name_for(name, name_max) : old_copy_name_for(name, name_max);
    error = attempt(chosen);
  }
  // A refused name may belong to another file. Left in `chosen`, which can be `temporary_`, it
  // would be unlinked by the destructor.
  if (error != 0) chosen.clear();
  return error;
}

// Gives the unnamed file `fd` the name `link_name` in `folder`; fails with EEXIST when taken.
int link_unnamed(int fd, int folder, const std::string& link_name) {
  if (::linkat(fd, "", folder, link_name.c_str(), AT_EMPTY_PATH) == 0) return 0;
  if (errno != ENOENT && errno != EPERM) return errno;
  // AT_EMPTY_PATH needs a privilege; the descriptor's /proc entry does the same for everyone.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  // The /proc entry is a symbolic link; without AT_SYMLINK_FOLLOW the call would try to link that
  // entry and not the open file.
  if (::linkat(AT_FDCWD, self.c_str(), folder, link_name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  return errno;
}

std::string random_letters() {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  static constexpr char digits[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string letters(6, 'x');
  // The array's closing NUL is left out of the choice by the - 1.
  for (char& c : letters) c = digits[random() % (sizeof digits - 1)];
  return letters;
}

// `name` between `before` and `after`, shortened so that the whole stays within `name_max` bytes.
std::string name_around(const std::string& before, const std::string& name, const std::string& after, long name_max) {
  const size_t extra = before.size() + after.size();
  const size_t room = name_max > static_cast<long>(extra) ? static_cast<size_t>(name_max) - extra : 0;
  // With a 255-byte limit and 8 extra bytes, 247 remain. If bytes 246 and 247 form one character,
  // byte 247 is a continuation byte, so the cut moves back to 246 and drops the character whole.
  size_t kept = std::min(name.size(), room);
  // Never half a UTF-8 sequence: some file systems take only valid names.
  while (kept > 0 && kept < name.size() && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80) --kept;
  return before + name.substr(0, kept) + after;
}

}  // namespace

std::string temporary_name_for(const std::string& name, long name_max) {
  return name_around(".", name, "." + random_letters(), name_max);
}

std::string old_copy_name_for(const std::string& name, long name_max) {
  return name_around("", name, ".old-" + random_letters(), name_max);
}

std::variant<TemporaryFile, int> TemporaryFile::create(int folder, const std::string& name, mode_t mode, Kind kind,
                                                       Naming naming) {
  if (kind == Kind::unnamed) {
    // O_TMPFILE without O_EXCL, since O_EXCL here would forbid giving the file a name later.
    UniqueFd fd(::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
    if (!fd) return errno;
    return TemporaryFile(folder, name, std::move(fd), {}, naming);
  }
  UniqueFd fd;
  std::string temporary;
  int error = under_fresh_name(folder, name, naming, temporary, [&](const std::string& candidate) {
    // O_EXCL makes a taken name fail with EEXIST, even if it is a dangling link, and that error is
    // what asks for the next candidate.
    fd.reset(::openat(folder, candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    return fd ? 0 : errno;
  });
  if (error != 0) return error;
  return TemporaryFile(folder, name, std::move(fd), std::move(temporary), naming);
}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : folder_(other.folder_),
      target_(std::move(other.target_)),
      fd_(std::move(other.fd_)),
      temporary_(std::move(other.temporary_)),
      naming_(other.naming_),
      committed_(other.committed_) {
  // A moved-from string need not be empty, and a name left there would let the old object unlink
  // the new one's file.
  other.temporary_.clear();
}

// A file that never got a name needs no unlinking: it vanishes with its last descriptor.
TemporaryFile::~TemporaryFile() {
  if (!committed_ && !temporary_.empty()) ::unlinkat(folder_, temporary_.c_str(), 0);
}

int TemporaryFile::link_as_target() {
  int error = link_unnamed(fd_.get(), folder_, target_);
  if (error == 0) committed_ = true;
  return error;
}

// Needed before rename_over_target() on an unnamed file, because linking cannot replace an
// existing target. It works through the descriptor, so it has to come before close().
int TemporaryFile::take_temporary_name() {
  if (!temporary_.empty()) return 0;
  return under_fresh_name(folder_, target_, naming_, temporary_,
                          [&](const std::string& candidate) { return link_unnamed(fd_.get(), folder_, candidate); });
}

int TemporaryFile::close() {
  // Ownership is released first so that the destructor does not close the same number again, even
  // when close reports an error.
  return ::close(fd_.release()) == 0 ? 0 : errno;
}

int TemporaryFile::rename_over_target() {
  if (::renameat(folder_, temporary_.c_str(), folder_, target_.c_str()) != 0) return errno;
  // `temporary_` still holds the old name after the rename; this flag keeps the destructor from
  // unlinking whatever has that name by then.
  committed_ = true;
  return 0;
}

}  // namespace vyr::shell
