#pragma once
// What a replacement file must carry before it takes an existing file's name, so that the
// rename changes nothing but the content: owner, group, mode, ACL and extended attributes.
// Setuid and setgid bits (and file capabilities) are the old content's privileges and never
// pass to the new content.
#include <sys/stat.h>

namespace vyr::shell {

// The mode a save leaves on a file that had `mode`.
inline mode_t saved_mode(mode_t mode) { return mode & 07777 & ~mode_t{S_ISUID | S_ISGID}; }

// Gives `replacement` the protection of `original` (described by `original_info`); false when
// some part of it cannot be kept (another owner, a group the user is not in, an attribute the
// user may not set), and the replacement then must not take the name.
bool copy_protection(int original, const struct stat& original_info, int replacement);

}  // namespace vyr::shell
