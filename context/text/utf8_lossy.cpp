/*
 * Walks byte text one UTF-8 sequence at a time, either stopping at the first invalid one or
 * copying the text with replacements. Both public functions step over ASCII themselves and ask
 * sequence_length about other bytes: the sign of its result tells valid from invalid, and its
 * magnitude, at least 1, says how far to move.
 */
#include "context/text/utf8_lossy.hpp"

namespace vyr::context {
namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";

// Length of the valid sequence starting at `at`, or the length of the maximal invalid prefix
// (at least 1) as a negative number.
int sequence_length(std::string_view s, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  int need = 0;
  // Only the first continuation byte has a narrower range, which rules out overlong forms,
  // surrogates and values above U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return -1;
  }
  for (int i = 1; i <= need; ++i) {
    const std::size_t pos = at + static_cast<std::size_t>(i);
    if (pos >= s.size()) return -i;
    const unsigned char c = byte(pos);
    const unsigned char lo = i == 1 ? low : 0x80;
    const unsigned char hi = i == 1 ? high : 0xBF;
    // The offending byte is not counted, as it may start a sequence of its own: E2 82 41 gives -2,
    // then 41 is read as "A".
    if (c < lo || c > hi) return -i;
  }
  return need + 1;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) noexcept {
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (static_cast<unsigned char>(bytes[at]) < 0x80) {
      ++at;
      continue;
    }
    const int length = sequence_length(bytes, at);
    if (length < 0) return false;
    at += static_cast<std::size_t>(length);
  }
  return true;
}

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t valid_from = 0;  // valid bytes are copied in runs: opened files can be large
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (static_cast<unsigned char>(bytes[at]) < 0x80) {
      ++at;
      continue;
    }
    const int length = sequence_length(bytes, at);
    if (length > 0) {
      at += static_cast<std::size_t>(length);
      continue;
    }
    out.append(bytes.substr(valid_from, at - valid_from));
    out.append(replacement);
    at += static_cast<std::size_t>(-length);
    valid_from = at;
  }
  // The last run: the whole input when nothing was invalid, empty when the text ends in an invalid
  // sequence.
  out.append(bytes.substr(valid_from));
  return out;
}

}  // namespace vyr::context
