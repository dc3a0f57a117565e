/*
 * Parses a URL through libcurl's URL API and copies the parts into plain strings. The handle and
 * the text of each part are allocated by libcurl and released here, so the result holds no libcurl
 * memory.
 */
#include "context/config/url.hpp"

#include <curl/curl.h>

#include <memory>

namespace vyr::context {
namespace {

struct UrlHandleDeleter {
  void operator()(CURLU* handle) const noexcept { curl_url_cleanup(handle); }
};

std::optional<std::string> part(CURLU* handle, CURLUPart which) {
  char* value = nullptr;
  if (curl_url_get(handle, which, &value, 0) != CURLUE_OK) return std::nullopt;
  std::string out(value);
  curl_free(value);
  return out;
}

}  // namespace

std::optional<Url> parse_url(std::string_view text) {
  std::unique_ptr<CURLU, UrlHandleDeleter> handle(curl_url());
  if (!handle) return std::nullopt;
  // libcurl needs a NUL-terminated string, which a string_view does not promise.
  const std::string input(text);
  // No scheme guessing: the text must name its scheme.
  if (curl_url_set(handle.get(), CURLUPART_URL, input.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return std::nullopt;
  }
  Url url;
  auto whole = part(handle.get(), CURLUPART_URL);
  auto scheme = part(handle.get(), CURLUPART_SCHEME);
  auto host = part(handle.get(), CURLUPART_HOST);
  auto path = part(handle.get(), CURLUPART_PATH);
  if (!whole || !scheme || !host || !path) return std::nullopt;
  url.text = *whole;
  url.scheme = *scheme;
  url.host = *host;
  url.path = *path;
  // Set only when the text names a port: ":1420" after the host gives 1420, and without one it
  // stays empty, with no default filled in for the scheme.
  if (auto port = part(handle.get(), CURLUPART_PORT)) url.port = static_cast<unsigned>(std::stoul(*port));
  return url;
}

}  // namespace vyr::context
