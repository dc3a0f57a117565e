#pragma once
#include <string>
#include <string_view>

namespace vyr::app {

bool is_valid_utf8(std::string_view text);

// Every byte that does not belong to a well-formed UTF-8 sequence becomes U+FFFD, so texts from
// the operating system can always be answered as JSON strings.
std::string replace_invalid_utf8(std::string_view text);

}  // namespace vyr::app
