#pragma once
// Saves a file so that it stays the file the user left, content aside. A new file, or one whose
// owner, group, mode, ACL and extended attributes the new content can carry, is replaced
// atomically: the bytes go to an unnamed file in the target's folder (O_TMPFILE), are flushed to
// disk and only then linked in under the target's name (or under a temporary name renamed over
// the existing target), so a crash leaves the old or the new document and no temporary file.
// Where the file system has no unnamed files, a hidden named temporary file takes their place.
// A file with other hard links, or whose protection a new file cannot take (another owner, a
// group the user is not in), is written in place instead: not atomic, a write cut short leaves
// the new text's beginning over the old text's rest. A file the user may not write is refused.
// Setuid and setgid bits never pass to the new content; a new file's mode is 0666 under the umask.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vyr::shell {

// Empty on success, otherwise the reason the write failed (the target is then untouched, but for
// an in-place write that failed part-way).
// The folder is opened as the path names it, links included.
std::optional<std::string> write_file_atomically(const std::filesystem::path& target,
                                                 std::string_view bytes);

// The same inside an open folder: every step is anchored in `folder`, so the file written is
// `name` in exactly that folder. `shown` is the target as the error texts name it.
std::optional<std::string> write_file_atomically_at(int folder, const std::string& name, std::string_view bytes,
                                                    const std::filesystem::path& shown);

// Forces the named temporary file (as on file systems without O_TMPFILE).
std::optional<std::string> write_file_atomically_named_at(int folder, const std::string& name,
                                                          std::string_view bytes,
                                                          const std::filesystem::path& shown);

}  // namespace vyr::shell
