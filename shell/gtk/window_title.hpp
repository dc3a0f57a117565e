#pragma once
// What of a window title reaches the toolkit. The X server refuses a property request beyond
// its maximum request length (a 16 MiB title) and GTK then ends the program, so a page's title
// is cut well below any server's limit, at a character boundary.
#include <cstddef>
#include <string>
#include <string_view>

namespace vyr::shell::gtk {

inline constexpr std::size_t kMaxTitleBytes = 4096;

// `title` (UTF-8) cut to at most kMaxTitleBytes bytes without splitting a character.
std::string toolkit_title(std::string_view title);

}  // namespace vyr::shell::gtk
