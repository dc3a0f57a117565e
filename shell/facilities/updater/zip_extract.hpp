#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace vyr::shell::updater {

// Extracts a whole ZIP archive held in memory into `folder`. Entries that would land outside
// the folder are refused. Throws UpdaterError with the archive reader's text.
void extract_zip(std::span<const std::uint8_t> archive, const std::filesystem::path& folder);

}  // namespace vyr::shell::updater
