#include "utf8_text.hpp"

#include "context/text/utf8_lossy.hpp"

namespace vyr::shell {

std::string decode_utf8_text(std::string_view bytes) {
  // A file's byte-order mark never reaches the page; the rest is the decoding assets use.
  constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
  if (bytes.starts_with(byte_order_mark)) bytes.remove_prefix(byte_order_mark.size());
  return context::utf8_lossy(bytes);
}

}  // namespace vyr::shell
