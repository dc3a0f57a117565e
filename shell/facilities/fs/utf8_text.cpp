#include "utf8_text.hpp"

#include "context/text/utf8_lossy.hpp"

namespace vyr::shell {

namespace {
// A file's byte-order mark never reaches the page; the rest is the decoding assets use.
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
}  // namespace

std::string decode_utf8_text(std::string&& bytes) {
  std::string_view text = bytes;
  if (text.starts_with(byte_order_mark)) text.remove_prefix(byte_order_mark.size());
  if (!context::is_valid_utf8(text)) return context::utf8_lossy(text);
  if (text.size() != bytes.size()) bytes.erase(0, byte_order_mark.size());
  return std::move(bytes);
}

std::string decode_utf8_text(std::string_view bytes) {
  if (bytes.starts_with(byte_order_mark)) bytes.remove_prefix(byte_order_mark.size());
  return context::utf8_lossy(bytes);
}

}  // namespace vyr::shell
