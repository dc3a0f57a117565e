#pragma once
// A parsed absolute URL (used for the development address).
#include <optional>
#include <string>
#include <string_view>

namespace vyr::context {

struct Url {
  std::string text;  // normalised form
  std::string scheme;
  std::string host;
  std::optional<unsigned> port;
  std::string path;
  bool operator==(const Url&) const = default;
};

// Gives nothing for text that is not an absolute URL with a scheme and a host.
std::optional<Url> parse_url(std::string_view text);

}  // namespace vyr::context
