/*
 * Makes a private folder for an install, fills it and reopens a file written there only if its
 * name still stands for the same file. The order is create, make_folders, create_file, write_all,
 * close_written, then open_written with the identity that close_written returned. Work below the
 * folder starts from the descriptor fd_, not from its path, so renaming the folder does not
 * redirect it. Unless keep was called, the destructor removes everything.
 */
#include "install_folder.hpp"

#include "shell/facilities/fs/write_all.hpp"
#include "updater_error.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace vyr::shell::updater {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kPrivateFolder = 0700;
constexpr mode_t kPrivateFile = 0600;

std::string random_suffix() {
  static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // sodium_init returns 1 when it has run before, so only a negative result is a failure.
  if (sodium_init() < 0) throw UpdaterError("the cryptography library could not be initialised");
  std::string out;
  // The minus one leaves out the terminating null: 62 characters, so 62^6 or about 57 billion
  // names.
  for (int i = 0; i < 6; ++i) out += alphabet[randombytes_uniform(sizeof alphabet - 1)];
  return out;
}

// Opens a folder just made by us and sets its mode on the descriptor: the umask may have taken
// bits away (leaving even us out) but never adds any.
UniqueFd open_made_folder(int parent, const char* name, const fs::path& path) {
  UniqueFd fd(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) fail_on(errno, path);
  if (::fchmod(fd.get(), kPrivateFolder) != 0) fail_on(errno, path);
  return fd;
}

}  // namespace

void fail_on(int error, const fs::path& path) {
  throw UpdaterError(std::error_code(error, std::generic_category()).message() + ": " + path.string());
}

InstallFolder InstallFolder::create(const fs::path& parent, const std::string& prefix) {
  // As mkdtemp: a name that exists already (a folder, a link someone put there) is passed over.
  for (int attempt = 0;; ++attempt) {
    const fs::path path = parent / (prefix + random_suffix());
    if (::mkdir(path.c_str(), kPrivateFolder) == 0) {
      return InstallFolder(path, open_made_folder(AT_FDCWD, path.c_str(), path));
    }
    // Only a taken name is worth another try, and after 100 of them the error is reported.
    if (errno != EEXIST || attempt == 99) fail_on(errno, path);
  }
}

InstallFolder::~InstallFolder() {
  // An empty path means there is nothing to remove, as when a move has emptied it.
  if (kept_ || path_.empty()) return;
  std::error_code ignored;
  fs::remove_all(path_, ignored);  // never follows a link; the folder is ours alone
}

UniqueFd InstallFolder::open_folder(const fs::path& relative) const {
  // A duplicate, because the walk closes each descriptor it leaves behind and fd_ must stay open.
  UniqueFd current(::fcntl(fd_.get(), F_DUPFD_CLOEXEC, 0));
  fs::path reached = path_;
  for (const fs::path& part : relative) {
    if (part.empty() || part == ".") continue;
    reached /= part;
    // O_NOFOLLOW guards only the last part of a path, so "a/b" is opened as "a" and then "b"
    // inside it; a link at either step fails.
    UniqueFd next(::openat(current.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!next) fail_on(errno, reached);
    current = std::move(next);
  }
  return current;
}

void InstallFolder::make_folders(const fs::path& relative) {
  UniqueFd current(::fcntl(fd_.get(), F_DUPFD_CLOEXEC, 0));
  fs::path reached = path_;
  for (const fs::path& part : relative) {
    if (part.empty() || part == ".") continue;
    reached /= part;
    UniqueFd next;
    if (::mkdirat(current.get(), part.c_str(), kPrivateFolder) == 0) {
      next = open_made_folder(current.get(), part.c_str(), reached);
    } else if (errno == EEXIST) {
      // Made by an earlier entry of the same archive (nobody else can write here).
      next.reset(::openat(current.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      // A file or a link holds the name: reported as "exists", since the folder could not be made
      // because of it.
      if (!next) fail_on(errno == ENOTDIR || errno == ELOOP ? EEXIST : errno, reached);
    } else {
      fail_on(errno, reached);
    }
    current = std::move(next);
  }
}

UniqueFd InstallFolder::create_file(const fs::path& relative) {
  const UniqueFd folder = open_folder(relative.parent_path());
  const fs::path path = path_ / relative;
  // O_EXCL makes a second entry of the same name fail with EEXIST instead of overwriting the
  // first.
  UniqueFd fd(::openat(folder.get(), relative.filename().c_str(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateFile));
  if (!fd) fail_on(errno, path);
  if (::fchmod(fd.get(), kPrivateFile) != 0) fail_on(errno, path);
  return fd;
}

void InstallFolder::write_all(int fd, std::span<const std::uint8_t> bytes, const fs::path& path) {
  // Qualified, because the plain name would find this member function itself.
  if (!vyr::shell::write_all(fd, bytes.data(), bytes.size())) fail_on(errno, path);
}

FileIdentity InstallFolder::close_written(UniqueFd file, const fs::path& path) {
  const FileIdentity identity = identity_of(file.get(), path);
  // close can report a write error that came late, so its result counts. release gives up
  // ownership first, or the destructor would close the number a second time.
  if (::close(file.release()) != 0) fail_on(errno, path);
  return identity;
}

FileIdentity InstallFolder::identity_of(int fd, const fs::path& path) {
  struct stat st{};
  if (::fstat(fd, &st) != 0) fail_on(errno, path);
  return {st.st_dev, st.st_ino};
}

UniqueFd InstallFolder::open_written(const std::string& name, FileIdentity written) const {
  const fs::path path = path_ / name;
  UniqueFd fd(::openat(fd_.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) fail_on(errno, path);
  // Read from the descriptor that is returned, so a name changed after the open makes no
  // difference.
  const FileIdentity now = identity_of(fd.get(), path);
  if (now.device != written.device || now.inode != written.inode) {
    throw UpdaterError("the installer was replaced after it was written: " + path.string());
  }
  return fd;
}

}  // namespace vyr::shell::updater
