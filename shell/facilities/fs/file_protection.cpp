#include "file_protection.hpp"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <optional>
#include <string>

namespace vyr::shell {
namespace {

// Extended attributes by name, the ACL ("system.posix_acl_access") among them; nothing when
// they cannot be read.
std::optional<std::map<std::string, std::string>> attributes_of(int fd) {
  std::string names;
  for (;;) {
    ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size < 0) {
      if (errno == ENOTSUP) return std::map<std::string, std::string>{};  // a file system without them
      return std::nullopt;
    }
    names.resize(static_cast<size_t>(size));
    size = ::flistxattr(fd, names.data(), names.size());
    if (size >= 0) {
      names.resize(static_cast<size_t>(size));
      break;
    }
    if (errno != ERANGE) return std::nullopt;  // ERANGE: one was added meanwhile
  }
  std::map<std::string, std::string> attributes;
  for (size_t at = 0; at < names.size();) {
    const std::string name(names.c_str() + at);
    at += name.size() + 1;
    std::string value;
    for (;;) {
      ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
      if (size < 0) return std::nullopt;
      value.resize(static_cast<size_t>(size));
      size = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
      if (size >= 0) {
        value.resize(static_cast<size_t>(size));
        break;
      }
      if (errno != ERANGE) return std::nullopt;
    }
    attributes.emplace(name, std::move(value));
  }
  return attributes;
}

// The old content's file capabilities are a privilege like setuid; a write drops them too.
bool is_privilege(const std::string& name) { return name == "security.capability"; }

// Makes the replacement's attributes those of the original: copied where they differ, and
// those it got from its folder (a default ACL, say) removed where the original has none.
bool copy_attributes(int original, int replacement) {
  auto wanted = attributes_of(original);
  auto present = attributes_of(replacement);
  if (!wanted || !present) return false;
  for (const auto& [name, value] : *wanted) {
    if (is_privilege(name)) continue;
    auto found = present->find(name);
    if (found != present->end() && found->second == value) continue;
    if (::fsetxattr(replacement, name.c_str(), value.data(), value.size(), 0) != 0) return false;
  }
  for (const auto& [name, value] : *present) {
    if (wanted->contains(name) && !is_privilege(name)) continue;
    if (::fremovexattr(replacement, name.c_str()) != 0) return false;
  }
  return true;
}

}  // namespace

bool copy_protection(int original, const struct stat& original_info, int replacement) {
  struct stat info {};
  if (::fstat(replacement, &info) != 0) return false;
  // First the owner: a change of owner drops attributes and mode bits that come after it.
  if ((info.st_uid != original_info.st_uid || info.st_gid != original_info.st_gid) &&
      ::fchown(replacement, original_info.st_uid, original_info.st_gid) != 0) {
    return false;
  }
  // The ACL before the mode: a mode change then only restates the ACL's owner, mask and other.
  if (!copy_attributes(original, replacement)) return false;
  const mode_t mode = saved_mode(original_info.st_mode);
  if (::fchmod(replacement, mode) != 0) return false;
  if (::fstat(replacement, &info) != 0) return false;
  return info.st_uid == original_info.st_uid && info.st_gid == original_info.st_gid && (info.st_mode & 07777) == mode;
}

}  // namespace vyr::shell
