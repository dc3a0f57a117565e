#pragma once
// The command keys this program grants, as resolved from its two capabilities.
#include <span>
#include <string_view>

namespace vyr::context {

// Keys granted to "main" and "window-*", in byte order of their keys.
std::span<const std::string_view> granted_to_all_windows() noexcept;
// Keys granted to "main" alone.
std::span<const std::string_view> granted_to_main_only() noexcept;

}  // namespace vyr::context
