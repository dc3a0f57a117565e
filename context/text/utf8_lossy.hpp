#pragma once
// Byte text to valid UTF-8, each maximal invalid subsequence replaced by one U+FFFD, as a
// browser's UTF-8 decoder does. Asset keys, HTML bodies and opened files all go through it.
#include <string>
#include <string_view>

namespace vyr::context {

std::string utf8_lossy(std::string_view bytes);

// Whether utf8_lossy would give `bytes` back unchanged.
bool is_valid_utf8(std::string_view bytes) noexcept;

}  // namespace vyr::context
