#pragma once

#include <filesystem>
#include <string>

namespace vyr::test {

// A minisign key pair made with Debian's minisign, without a password.
class MinisignKeys {
 public:
  explicit MinisignKeys(const std::filesystem::path& folder);

  // The base64 of the public-key file, as the `pubkey` setting holds it.
  std::string pubkey_base64() const;
  // The base64 of the .sig file minisign writes for `file` (pre-hashed unless `legacy`).
  std::string sign_base64(const std::filesystem::path& file, bool legacy = false) const;
  // The .sig file's text itself.
  std::string sign_text(const std::filesystem::path& file, bool legacy = false) const;

 private:
  std::filesystem::path public_key_;
  std::filesystem::path secret_key_;
};

}  // namespace vyr::test
