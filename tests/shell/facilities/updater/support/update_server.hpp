#pragma once

#include "https_test_server.hpp"
#include "minisign_keys.hpp"
#include "shell/facilities/updater/updater.hpp"
#include "test_pki.hpp"
#include "test_process.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace vyr::test {

// A maker's release server in miniature: a test CA, an HTTPS server on 127.0.0.1 with a
// certificate from it, the signing key pair and a second, unrelated key pair.
class UpdateServer {
 public:
  UpdateServer();

  HttpsTestServer& https() { return *server_; }
  const TestPki& pki() const { return pki_; }
  const MinisignKeys& keys() const { return *keys_; }
  const MinisignKeys& other_keys() const { return *other_keys_; }
  const std::filesystem::path& folder() const { return dir_.path(); }

  // Answers `path` as the route says; routes added earlier stay.
  void route(const std::string& path, const nlohmann::json& answer);
  void clear_routes();
  // Serves `bytes` under `path` and returns its URL.
  std::string publish(const std::string& path, const std::string& bytes);
  // Writes `bytes` to a file and signs it with `signer` (pre-hashed), giving the base64 text.
  std::string sign(const std::string& bytes, const MinisignKeys& signer);
  // A manifest with one "windows-x86_64" entry.
  static nlohmann::json manifest(const std::string& version, const std::string& url, const std::string& signature);

  // The settings an updater of this build gets, pointed at `endpoints` and trusting the CA.
  shell::updater::UpdaterContext context(std::vector<std::string> endpoints) const;

 private:
  TempDir dir_;
  TestPki pki_;
  std::unique_ptr<HttpsTestServer> server_;
  std::unique_ptr<MinisignKeys> keys_;
  std::unique_ptr<MinisignKeys> other_keys_;
  nlohmann::json routes_ = nlohmann::json::object();
  int files_ = 0;
};

}  // namespace vyr::test
