/*
 * Decodes base64 with libsodium into a buffer of sufficient size, then cuts it to the decoded
 * length.
 */
#include "base64_text.hpp"

#include "updater_error.hpp"

#include <sodium.h>

namespace vyr::shell::updater {

std::vector<std::uint8_t> decode_base64(std::string_view text) {
  // Repeated calls are fine: libsodium returns 1 when already initialised, and only a negative
  // value is a failure.
  if (sodium_init() < 0) throw UpdaterError("the cryptography library could not be initialised");
  // Four symbols give three bytes, and the extra 3 covers a remainder: 10 characters reserve 9
  // bytes.
  std::vector<std::uint8_t> out(text.size() / 4 * 3 + 3);
  std::size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    std::size_t offset = end ? static_cast<std::size_t>(end - text.data()) : 0;
    throw UpdaterError("Invalid base64 text: invalid symbol or padding at offset " + std::to_string(offset));
  }
  out.resize(length);
  return out;
}

}  // namespace vyr::shell::updater
