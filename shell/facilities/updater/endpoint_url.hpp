#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vyr::shell::updater {

struct EndpointValues {
  std::string current_version;
  std::string target;
  std::string arch;
  std::string bundle_type;
};

// Replaces {{current_version}}, {{target}}, {{arch}} and {{bundle_type}}, written plainly
// or percent-encoded (%7B%7B…%7D%7D, as a URL parser leaves them).
std::string substitute_placeholders(std::string url, const EndpointValues& values);

// The lower-case scheme of an absolute URL, or nothing when the text is not one.
std::optional<std::string> url_scheme(std::string_view url);

}  // namespace vyr::shell::updater
