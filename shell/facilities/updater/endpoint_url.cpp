/*
 * Fills the placeholders of an endpoint URL and reads a URL's scheme with libcurl's parser.
 */
#include "endpoint_url.hpp"

#include <curl/curl.h>

#include <memory>

namespace vyr::shell::updater {
namespace {

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a value that contains the pattern is not
  // expanded again and the loop ends.
  for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size())) {
    text.replace(pos, from.size(), to);
  }
}

}  // namespace

std::string substitute_placeholders(std::string url, const EndpointValues& values) {
  const std::pair<std::string_view, const std::string*> names[] = {
      {"current_version", &values.current_version},
      {"target", &values.target},
      {"arch", &values.arch},
      {"bundle_type", &values.bundle_type},
  };
  for (const auto& [name, value] : names) {
    replace_all(url, "{{" + std::string(name) + "}}", *value);
    replace_all(url, "%7B%7B" + std::string(name) + "%7D%7D", *value);
  }
  return url;
}

std::optional<std::string> url_scheme(std::string_view url) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
  if (!handle) return std::nullopt;
  std::string text(url);
  // The flag admits schemes libcurl cannot transfer, so their names can still be returned. No
  // default scheme is requested, so a text without one fails here.
  if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return std::nullopt;
  }
  char* scheme = nullptr;
  if (curl_url_get(handle.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !scheme) {
    return std::nullopt;
  }
  std::string out(scheme);
  // libcurl allocated this string, so it is released with curl_free after being copied.
  curl_free(scheme);
  return out;
}

}  // namespace vyr::shell::updater
