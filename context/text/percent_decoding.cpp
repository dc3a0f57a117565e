/*
 * Both entry points share one left-to-right pass that turns escapes into bytes; they differ only
 * in whether a malformed escape is kept or ends the decoding.
 */
#include "context/text/percent_decoding.hpp"

namespace vyr::context {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> percent_decode(std::string_view text, bool keep_malformed) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%') {
      const int hi = i + 2 < text.size() ? hex_value(text[i + 1]) : -1;
      const int lo = hi >= 0 ? hex_value(text[i + 2]) : -1;
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        // With the loop's own increment this passes the whole escape, so decoded bytes are not
        // decoded again: "%2541" gives "%41".
        i += 2;
        continue;
      }
      if (!keep_malformed) return std::nullopt;
    }
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace

// With keep_malformed set, the nullopt return cannot be reached, so there is a value to
// dereference.
std::string percent_decode_lenient(std::string_view text) { return *percent_decode(text, true); }

std::optional<std::string> percent_decode_strict(std::string_view text) { return percent_decode(text, false); }

}  // namespace vyr::context
