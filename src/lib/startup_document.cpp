/*
 * Picks the document to open at start from a list of links, skipping those that the given
 * converter refuses or whose path has another ending.
 */
#include "startup_document.hpp"

#include "file_url.hpp"

namespace vyr::app {

namespace {
bool names_a_document(std::string_view path) {
  return path.ends_with(".vyr") || path.ends_with(".bpmn");
}
}  // namespace

std::optional<std::string> platform_path_from_file_url(std::string_view url) {
#ifdef _WIN32
  return windows_path_from_file_url(url);
#else
  return posix_path_from_file_url(url);
#endif
}

std::optional<std::string> find_startup_document(const std::vector<std::string>& urls,
                                                 FileUrlToPath to_path) {
  for (const auto& url : urls) {
    auto path = to_path(url);
    if (path && names_a_document(*path)) return path;
  }
  return std::nullopt;
}

}  // namespace vyr::app
