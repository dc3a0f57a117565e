#pragma once
// The 25 base-directory words of the file-system manifest, in stored order, and the variables
// each stands for. `app` covers the five application folders together.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vyr::context {

std::span<const std::string_view> fs_directory_words();

// "$" + the word in upper case; for `app` the five application variables in their fixed order.
std::vector<std::string> fs_directory_variables(std::string_view word);

}  // namespace vyr::context
