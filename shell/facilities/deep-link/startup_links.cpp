/*
 * Decides whether the program was started with a link: libcurl parses the sole argument, and its
 * lower-cased scheme is compared with each declared one.
 */
#include "startup_links.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace vyr::shell {
namespace {

std::string lower(std::string text) {
  // The unsigned char parameter matters, as tolower is undefined for negative char values.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The URL's scheme in canonical lower case, or empty when the text is no URL.
std::string url_scheme(const std::string& text) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
  if (!url) return {};
  // Without this flag libcurl refuses schemes it does not support itself, such as an application's
  // own.
  if (curl_url_set(url.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) return {};
  char* scheme = nullptr;
  if (curl_url_get(url.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || scheme == nullptr) return {};
  std::string result = lower(scheme);
  // libcurl allocated this text, so it is released once copied.
  curl_free(scheme);
  return result;
}

}  // namespace

std::vector<std::string> startup_links(const std::vector<std::string>& declared_schemes,
                                       const std::vector<std::string>& arguments) {
  if (declared_schemes.empty() || arguments.size() != 1) return {};
  std::string scheme = url_scheme(arguments.front());
  if (scheme.empty()) return {};
  for (const std::string& declared : declared_schemes) {
    if (lower(declared) == scheme) return {arguments.front()};
  }
  return {};
}

}  // namespace vyr::shell
