#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vyr::app {

using FileUrlToPath = std::optional<std::string> (*)(std::string_view url);

// The form of file URLs of the platform the program runs on (POSIX here, Windows there).
std::optional<std::string> platform_path_from_file_url(std::string_view url);

// The first start-up link that is a file URL converting to a path that ends in ".vyr" or
// ".bpmn" (case-sensitive); later links are not examined.
std::optional<std::string> find_startup_document(const std::vector<std::string>& urls,
                                                 FileUrlToPath to_path);

}  // namespace vyr::app
