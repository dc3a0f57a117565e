/*
 * Refuses a path by its spelling alone, without touching the file system.
 */
#include "path_shape.hpp"

namespace vyr::shell {

bool has_refused_path_shape(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos) return true;
  bool slash = path.find('/') != std::string_view::npos;
  bool backslash = path.find('\\') != std::string_view::npos;
  if (slash && backslash) return true;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    // Only whole components count: "a/../b" is refused, while "a..b" passes.
    if (path.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

}  // namespace vyr::shell
