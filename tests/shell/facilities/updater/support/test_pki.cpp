/*
 * Creates a short-lived certificate authority and a server certificate by running openssl three
 * times, and returns the paths of the files a TLS server and its client need.
 */
#include "test_pki.hpp"

#include "test_process.hpp"

#include <stdexcept>

namespace vyr::test {

TestPki TestPki::make(const std::filesystem::path& folder, const std::string& ca_name) {
  std::filesystem::create_directories(folder);
  TestPki pki{folder / "ca.pem", folder / "server.pem", folder / "server.key"};
  auto f = [&](const char* name) { return (folder / name).string(); };
  write_file(folder / "server.ext", "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                                    "basicConstraints=CA:FALSE\n"
                                    "extendedKeyUsage=serverAuth\n");
  // The order matters: the first step makes the authority, the second the server key and its
  // request, and the third signs that request using the files of both.
  const std::vector<std::vector<std::string>> steps = {
      {"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
       "-keyout", f("ca.key"), "-out", pki.ca_cert.string(), "-days", "2", "-subj", "/CN=" + ca_name,
       "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"},
      {"openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
       pki.server_key.string(), "-out", f("server.csr"), "-subj", "/CN=127.0.0.1"},
      {"openssl", "x509", "-req", "-in", f("server.csr"), "-CA", pki.ca_cert.string(), "-CAkey", f("ca.key"),
       "-CAcreateserial", "-out", pki.server_cert.string(), "-days", "2", "-extfile", f("server.ext")},
  };
  for (const auto& step : steps) {
    if (run_program(step) != 0) throw std::runtime_error("openssl failed while making the test certificates");
  }
  return pki;
}

}  // namespace vyr::test
