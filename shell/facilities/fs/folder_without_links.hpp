#pragma once
// Opens a folder by its canonical path without following any symbolic link on the way, so a
// link swapped in after the path was checked makes the open fail instead of leading elsewhere.
// The descriptor then anchors every later step (openat, renameat, linkat) in that folder.
#include <filesystem>

#include "unique_fd.hpp"

namespace vyr::shell {

// A readable folder descriptor, or an empty one with errno set (ELOOP or ENOTDIR where a link
// or a non-folder stands on the path).
UniqueFd open_folder_without_links(const std::filesystem::path& folder);

// The same walk done one component at a time with O_NOFOLLOW, for kernels without openat2.
UniqueFd open_folder_without_links_by_components(const std::filesystem::path& folder);

}  // namespace vyr::shell
