#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vyr::shell::updater {

// Checks an RFC 3339 date-time ("2026-12-21T03:00:00Z", "…+01:00", optional fraction).
// Returns the parser's complaint, or nothing when the text is valid.
std::optional<std::string> rfc3339_error(std::string_view text);

}  // namespace vyr::shell::updater
