#pragma once

#include "body_limits.hpp"
#include "install_folder.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vyr::shell::updater {

// How much an archive may unpack to. Its size on the wire is bounded by the package limit; what it
// expands to is bounded by the same figure, so an installer that could have been sent unpacked
// fits, while an entry that inflates a thousandfold does not fill the disk. An installer's archive
// holds a handful of files; 10000 entries leave room for a whole program tree and keep an archive
// of empty entries from making a file system's worth of names.
struct ExtractLimits {
  std::uint64_t bytes;
  std::uint64_t entries;
};
inline constexpr ExtractLimits kExtractLimits{kPackageLimit.bytes, 10000};

// A file of the archive's top level, as written.
struct ExtractedFile {
  std::string name;
  FileIdentity identity;
};

// Extracts a whole ZIP archive held in memory into `folder`. Entries that would land outside the
// folder are refused; extraction stops at the first failure (a write error, an entry past the
// limits). Throws UpdaterError with the archive reader's, the system's or the limit's text.
std::vector<ExtractedFile> extract_zip(std::span<const std::uint8_t> archive, InstallFolder& folder,
                                       const ExtractLimits& limits = kExtractLimits);

}  // namespace vyr::shell::updater
