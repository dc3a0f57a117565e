#pragma once
// Saves a file so that it stays the file the user left, content aside. A new file, or one whose
// owner, group, mode, ACL and extended attributes the new content can carry, is replaced
// atomically: the bytes go to an unnamed file in the target's folder (O_TMPFILE), are flushed to
// disk and only then linked in under the target's name (or under a temporary name renamed over
// the existing target), so a crash leaves the old or the new document and no temporary file.
// Where the file system has no unnamed files, a hidden named temporary file takes their place.
// A file with other hard links, whose protection a new file cannot take (another owner, a group
// the user is not in), whose folder takes no new file or whose name cannot be replaced (a bind
// mount) is written in place instead, with a whole copy of its old text kept until the new text
// is on disk (old_text_copy.hpp): every kill leaves the old text or the new one whole, or the old
// one whole in that copy; where no copy can be made the save fails and the file stays as it was.
// Refused: a file the user may not write, anything at the name that is neither a regular file,
// a link nor a folder, and another user's file in a world-writable sticky folder.
// Setuid and setgid bits never pass to the new content; a new file's mode is 0666 under the umask.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vyr::shell {

// Empty on success, otherwise the reason the write failed (the target is then untouched, unless
// the reason says where its old text is kept). The folder is opened as the path names it, links
// included; a copy of the old text is kept beside the file only.
std::optional<std::string> write_file_atomically(const std::filesystem::path& target,
                                                 std::string_view bytes);

// The same inside an open folder: every step is anchored in `folder`, so the file written is
// `name` in exactly that folder. `shown` is the target as the error texts name it. A copy of the
// old text goes into `private_copies` where the folder takes none (none there when it is empty).
std::optional<std::string> write_file_atomically_at(int folder, const std::string& name, std::string_view bytes,
                                                    const std::filesystem::path& shown,
                                                    const std::filesystem::path& private_copies);
std::optional<std::string> write_file_atomically_at(int folder, const std::string& name, std::string_view bytes,
                                                    const std::filesystem::path& shown);

// Forces the named temporary file (as on file systems without O_TMPFILE).
std::optional<std::string> write_file_atomically_named_at(int folder, const std::string& name,
                                                          std::string_view bytes,
                                                          const std::filesystem::path& shown,
                                                          const std::filesystem::path& private_copies);
std::optional<std::string> write_file_atomically_named_at(int folder, const std::string& name,
                                                          std::string_view bytes,
                                                          const std::filesystem::path& shown);

}  // namespace vyr::shell
