#pragma once
// Turning a web-view request path into an asset: key making, fallbacks, content type.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "context/assets/frontend_assets.hpp"

namespace vyr::context {

// Steps before lookup: drop one trailing "/", percent-decode (invalid UTF-8 becomes U+FFFD),
// drop one leading "/", empty -> "index.html", then rebuild as a rooted key. "/" and "\" both
// separate; empty and "." components vanish and ".." removes the previous one (never above
// the root).
std::string asset_key_for_path(std::string_view request_path);

struct ServedAsset {
  std::string key;                  // the key that was found
  std::string content_type;         // by extension; scripts are "text/javascript"
  std::vector<std::uint8_t> body;   // ".html" bodies are valid UTF-8
};

struct AssetNotFound {
  std::string path;     // the request path as given
  std::string message;  // "asset not found: " + path
};

// Tries the key, key + ".html", key + "/index.html", then "index.html".
std::variant<ServedAsset, AssetNotFound> resolve_asset_request(const FrontendAssets& assets,
                                                               std::string_view request_path);

// Content type for a key by its extension.
std::string_view content_type_for(std::string_view key) noexcept;

}  // namespace vyr::context
