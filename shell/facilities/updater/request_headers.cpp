/*
 * Extends a copy of the configured headers with the defaults for a request.
 */
#include "request_headers.hpp"

#include <algorithm>
#include <cctype>

namespace vyr::shell::updater {
namespace {

constexpr const char* kUserAgent = "vyr-updater/1.0.0";

// Header names ignore case, so a configured accept also keeps the default from being added. The
// casts matter because std::tolower is undefined for negative char values.
bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

HttpHeaders request_headers(const HttpHeaders& configured, const char* accept) {
  HttpHeaders headers = configured;
  bool has_accept = std::any_of(headers.begin(), headers.end(), [](const auto& h) { return same_name(h.first, "Accept"); });
  if (!has_accept) headers.emplace_back("Accept", accept);
  headers.emplace_back("User-Agent", kUserAgent);
  return headers;
}

}  // namespace vyr::shell::updater
