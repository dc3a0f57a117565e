#pragma once
// Replaces a file's contents so that a crash leaves either the old or the new document, never a
// half-written one and no temporary file: the bytes go to an unnamed file in the target's folder
// (O_TMPFILE), are flushed to disk and only then linked in under the target's name (or under a
// temporary name renamed over an existing target). Where the file system has no unnamed files,
// a hidden named temporary file beside the target takes their place.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vyr::shell {

// Empty on success, otherwise the reason the write failed (the target is then untouched).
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
