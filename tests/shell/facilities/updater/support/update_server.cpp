/*
 * Runs a small release server for updater tests out of one temporary folder. Routes collect in a
 * JSON object that goes to the HTTPS server whole after each change. Serving, signing and writing
 * the manifest are separate steps, so a test can pair a package with a signature that doesn't fit
 * it.
 */
#include "update_server.hpp"

namespace vyr::test {

// The folder member is declared before the PKI, so it exists when this initializer writes into it.
UpdateServer::UpdateServer() : pki_(TestPki::make(dir_.path() / "pki", "VYR Test CA")) {
  server_ = std::make_unique<HttpsTestServer>(pki_, dir_.path() / "server");
  keys_ = std::make_unique<MinisignKeys>(dir_.path() / "keys");
  other_keys_ = std::make_unique<MinisignKeys>(dir_.path() / "other-keys");
}

void UpdateServer::route(const std::string& path, const nlohmann::json& answer) {
  routes_[path] = answer;
  server_->set_routes(routes_);
}

void UpdateServer::clear_routes() {
  routes_ = nlohmann::json::object();
  server_->set_routes(routes_);
}

std::string UpdateServer::publish(const std::string& path, const std::string& bytes) {
  // The counter is shared with sign(), so no file is overwritten: publishing first and signing
  // next gives "served-1" and "signed-2".
  auto file = dir_.path() / ("served-" + std::to_string(++files_));
  write_file(file, bytes);
  route(path, {{"status", 200}, {"body_file", file.string()}});
  return server_->url(path);
}

std::string UpdateServer::sign(const std::string& bytes, const MinisignKeys& signer) {
  auto file = dir_.path() / ("signed-" + std::to_string(++files_));
  write_file(file, bytes);
  return signer.sign_base64(file);
}

nlohmann::json UpdateServer::manifest(const std::string& version, const std::string& url,
                                      const std::string& signature) {
  return {{"version", version},
          {"notes", "test release"},
          {"pub_date", "2026-12-01T10:00:00Z"},
          {"platforms", {{"windows-x86_64", {{"url", url}, {"signature", signature}}}}}};
}

shell::updater::UpdaterContext UpdateServer::context(std::vector<std::string> endpoints) const {
  shell::updater::UpdaterContext c;
  c.settings.endpoints = std::move(endpoints);
  c.settings.pubkey = keys_->pubkey_base64();
  c.current_version = "0.3.2";
  c.app_name = "VYRStudio";
  c.test_ca_file = pki_.ca_cert.string();
  return c;
}

}  // namespace vyr::test
