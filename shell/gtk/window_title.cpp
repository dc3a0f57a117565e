#include "shell/gtk/window_title.hpp"

namespace vyr::shell::gtk {

std::string toolkit_title(std::string_view title) {
  if (title.size() <= kMaxTitleBytes) return std::string(title);
  std::size_t end = kMaxTitleBytes;
  // Back up over continuation bytes to the start of the character that would be split.
  while (end > 0 && (static_cast<unsigned char>(title[end]) & 0xC0) == 0x80) --end;
  return std::string(title.substr(0, end));
}

}  // namespace vyr::shell::gtk
