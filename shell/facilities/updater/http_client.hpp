#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vyr::shell::updater {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// How the client reaches the server. The defaults are the only values the configuration can
// give besides the two `dangerous…` switches.
struct TransportOptions {
  bool allow_plain_http = false;
  bool accept_invalid_certs = false;
  bool accept_invalid_hostnames = false;
  // Extra CA bundle. Only test code sets it (its servers use a CA made at test time); the
  // configuration has no key for it.
  std::optional<std::string> ca_file;
};

struct HttpResponseHead {
  long status = 0;
  std::optional<std::uint64_t> content_length;
};

// The most a 2xx body may hold, and what the body is, for the error when it holds more.
struct BodyLimit {
  std::uint64_t bytes;
  const char* what;
};

// Receives the body chunk by chunk once the final response's head is known.
using BodySink = std::function<void(const HttpResponseHead& head, std::string_view chunk)>;

// One GET with libcurl: certificate and host-name checks on, system CA store, redirects
// followed only to allowed schemes, no time-out, no proxy. Bodies of statuses outside 2xx
// are not delivered. A 2xx body over `limit` is refused from its Content-Length before any of it
// is read, and otherwise as soon as the bytes received pass the limit; the sink never gets more.
// Returns the final head or throws UpdaterError with the client's text.
HttpResponseHead http_get(const std::string& url, const HttpHeaders& headers,
                          const TransportOptions& transport, const BodyLimit& limit, const BodySink& sink);

}  // namespace vyr::shell::updater
