#pragma once

#include "test_pki.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace vyr::test {

// The HTTPS server script on 127.0.0.1, run with Debian's python3. Routes map a path to
// {"status", "body" | "body_file", "headers", "truncate", "stall", "content_length", "chunked"};
// unknown paths answer 404. A "stall" route accepts the request and never answers while the
// server runs; "content_length" announces another length (false: none) and hangs up after the
// body; "chunked" sends the body chunked.
class HttpsTestServer {
 public:
  HttpsTestServer(const TestPki& pki, const std::filesystem::path& folder);
  ~HttpsTestServer();
  HttpsTestServer(const HttpsTestServer&) = delete;
  HttpsTestServer& operator=(const HttpsTestServer&) = delete;

  void set_routes(const nlohmann::json& routes);
  std::string url(const std::string& path) const;
  int port() const { return port_; }
  // One object per request so far: {"path", "headers"}.
  nlohmann::json requests() const;

 private:
  std::filesystem::path routes_;
  std::filesystem::path log_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace vyr::test
