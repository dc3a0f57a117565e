#pragma once

#include <filesystem>
#include <string>

namespace vyr::test {

// A CA and a server certificate for 127.0.0.1 signed by it, made with openssl.
struct TestPki {
  std::filesystem::path ca_cert;
  std::filesystem::path server_cert;
  std::filesystem::path server_key;

  // Throws when openssl fails.
  static TestPki make(const std::filesystem::path& folder, const std::string& ca_name);
};

}  // namespace vyr::test
