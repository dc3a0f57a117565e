#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vyr::shell::updater {

// A minisign public key ("Ed", key id, Ed25519 key).
struct MinisignPublicKey {
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 32> key{};

  // From the text of a public-key file: comment line, key line.
  static MinisignPublicKey from_text(std::string_view text);
  // From the base64 form of that text, as the configuration holds it.
  static MinisignPublicKey from_base64(std::string_view base64);
};

struct MinisignSignature {
  bool prehashed = false;  // "ED": the signature covers the BLAKE2b-512 hash of the content
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 64> signature{};
  std::string trusted_comment;
  std::array<std::uint8_t, 64> global_signature{};

  // From the four lines of a .sig file.
  static MinisignSignature from_text(std::string_view text);
  static MinisignSignature from_base64(std::string_view base64);
};

// Checks the key id, the signature over the content and the global signature over the
// signature and trusted comment. Throws UpdaterError with the user's text.
void verify_minisign(const MinisignPublicKey& key, const MinisignSignature& signature,
                     std::span<const std::uint8_t> content);

}  // namespace vyr::shell::updater
