#pragma once
// Byte text to valid UTF-8, each maximal invalid subsequence replaced by U+FFFD.
#include <string>
#include <string_view>

namespace vyr::context {

std::string utf8_lossy(std::string_view bytes);

}  // namespace vyr::context
