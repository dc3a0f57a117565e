#include "utf8_text.hpp"

namespace vyr::shell {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Length of the well-formed sequence at the start of `rest`, or of its maximal ill-formed
// prefix (negated) so that each such prefix is replaced by exactly one U+FFFD.
int sequence_length(std::string_view rest) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(rest[i]); };
  unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  int needed = 0;
  unsigned char lower = 0x80;
  unsigned char upper = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    if (lead == 0xE0) lower = 0xA0;
    if (lead == 0xED) upper = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    if (lead == 0xF0) lower = 0x90;
    if (lead == 0xF4) upper = 0x8F;
  } else {
    return -1;
  }
  for (int seen = 1; seen <= needed; ++seen) {
    size_t i = static_cast<size_t>(seen);
    if (i >= rest.size() || byte(i) < lower || byte(i) > upper) return -seen;
    lower = 0x80;
    upper = 0xBF;
  }
  return needed + 1;
}

}  // namespace

std::string decode_utf8_text(std::string_view bytes) {
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
  std::string text;
  text.reserve(bytes.size());
  size_t valid_from = 0;  // well-formed bytes are copied in runs, not one sequence at a time
  size_t at = 0;
  while (at < bytes.size()) {
    if (static_cast<unsigned char>(bytes[at]) < 0x80) {
      ++at;
      continue;
    }
    int length = sequence_length(bytes.substr(at));
    if (length > 0) {
      at += static_cast<size_t>(length);
      continue;
    }
    text.append(bytes.substr(valid_from, at - valid_from));
    text.append(kReplacement);
    at += static_cast<size_t>(-length);
    valid_from = at;
  }
  text.append(bytes.substr(valid_from));
  return text;
}

}  // namespace vyr::shell
