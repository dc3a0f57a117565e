#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vyr::app {

// The Windows form of a "file" URL (RFC 8089): "file:///C:/a%20b/x.vyr" -> "C:\a b\x.vyr",
// "file://server/share/x.vyr" -> "\\server\share\x.vyr". Nothing when the URL is not a file URL
// or does not convert (no path, no drive, a segment that does not decode to UTF-8).
std::optional<std::string> windows_path_from_file_url(std::string_view url);

// The POSIX form: "file:///home/a%20b/x.vyr" -> "/home/a b/x.vyr". Only local URLs (no host or
// "localhost") convert.
std::optional<std::string> posix_path_from_file_url(std::string_view url);

}  // namespace vyr::app
