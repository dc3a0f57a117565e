#pragma once
// Turns a file's bytes into the text the page works with: a leading byte-order mark is dropped
// and every ill-formed sequence becomes U+FFFD, as a browser's UTF-8 decoder does. The result is
// always valid UTF-8, so it can travel in a JSON answer.
#include <string>
#include <string_view>

namespace vyr::shell {

std::string decode_utf8_text(std::string_view bytes);
// The same, reusing the buffer when it already holds valid UTF-8 (documents can be large).
std::string decode_utf8_text(std::string&& bytes);

}  // namespace vyr::shell
