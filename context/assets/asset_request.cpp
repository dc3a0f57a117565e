/*
 * Answers a page request from the embedded assets. The request path is first normalised to a
 * rooted key, then a short list of candidate keys is tried in order, and the first one found is
 * served with a content type chosen from its own extension. Since "/index.html" is the last
 * candidate, a request fails only when that page is missing too.
 */
#include "context/assets/asset_request.hpp"

#include <array>
#include <utility>

#include "context/text/percent_decoding.hpp"
#include "context/text/utf8_lossy.hpp"

namespace vyr::context {
namespace {

bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

// Decoding comes before splitting, so encoded dots and slashes are normalised like plain ones:
// "/a/%2e%2e/b/" becomes "/b". An empty path or "/" becomes "/index.html".
std::string asset_key_for_path(std::string_view request_path) {
  if (!request_path.empty() && request_path.back() == '/') request_path.remove_suffix(1);
  std::string path = utf8_lossy(percent_decode_lenient(request_path));
  std::string_view rest = path;
  if (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  if (rest.empty()) rest = "index.html";

  // Rebuild as a rooted path; "." and ".." can never lead out of the table's root.
  std::vector<std::string_view> components;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= rest.size(); ++i) {
    if (i == rest.size() || rest[i] == '/' || rest[i] == '\\') {
      std::string_view component = rest.substr(start, i - start);
      if (component == "..") {
        // At the root ".." has nothing to remove and is ignored.
        if (!components.empty()) components.pop_back();
      } else if (!component.empty() && component != ".") {
        components.push_back(component);
      }
      start = i + 1;
    }
  }
  std::string key;
  for (auto component : components) {
    key += '/';
    key += component;
  }
  // Components can cancel out entirely, as in "/a/..", which leaves "/" as the key.
  return key.empty() ? std::string("/") : key;
}

std::string_view content_type_for(std::string_view key) noexcept {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 18> types{{
      {".html", "text/html"},
      {".htm", "text/html"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".css", "text/css"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".ico", "image/vnd.microsoft.icon"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".ttf", "font/ttf"},
      {".otf", "font/otf"},
      {".eot", "application/vnd.ms-fontobject"},
      {".txt", "text/plain"},
      {".wasm", "application/wasm"},
  }};
  // Only the end of the key counts and case matters: "/app.js.map" is JSON, while "/A.PNG" falls
  // through to the generic type.
  for (const auto& [extension, type] : types) {
    if (ends_with(key, extension)) return type;
  }
  return "application/octet-stream";
}

std::variant<ServedAsset, AssetNotFound> resolve_asset_request(const FrontendAssets& assets,
                                                               std::string_view request_path) {
  const std::string key = asset_key_for_path(request_path);
  // Emptying the base for "/" keeps the third candidate at "/index.html" instead of
  // "//index.html".
  const std::string base = key == "/" ? std::string() : key;
  // "/docs" tries "/docs", "/docs.html", "/docs/index.html" and "/index.html". An unknown "/x.png"
  // can therefore be answered with the index page as text/html.
  const std::array<std::string, 4> candidates{key, base + ".html", base + "/index.html",
                                              std::string("/index.html")};
  for (const auto& candidate : candidates) {
    auto content = assets.fetch(candidate);
    if (!content) continue;
    ServedAsset served{candidate, std::string(content_type_for(candidate)), std::move(*content)};
    // HTML is passed through utf8_lossy, so the body can differ in length from the stored asset;
    // other types keep their bytes.
    if (ends_with(candidate, ".html")) {
      const std::string text = utf8_lossy(
          std::string_view(reinterpret_cast<const char*>(served.body.data()), served.body.size()));
      served.body.assign(text.begin(), text.end());
    }
    return served;
  }
  return AssetNotFound{std::string(request_path), "asset not found: " + std::string(request_path)};
}

}  // namespace vyr::context
