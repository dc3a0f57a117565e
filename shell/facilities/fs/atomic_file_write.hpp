#pragma once
// Replaces a file's contents so that a crash leaves either the old or the new document, never a
// half-written one: the bytes go to a temporary file in the same folder, are flushed to disk and
// renamed over the target.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vyr::shell {

// Empty on success, otherwise the reason the write failed (the target is then untouched).
std::optional<std::string> write_file_atomically(const std::filesystem::path& target,
                                                 std::string_view bytes);

}  // namespace vyr::shell
