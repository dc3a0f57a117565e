#pragma once
// "%" and two hex digits (either case) become that byte; every other byte stays. An escaped
// separator ("%2F") is a plain "/" afterwards: callers decide what a "/" means.
#include <optional>
#include <string>
#include <string_view>

namespace vyr::context {

// A malformed escape ("%4", "%zz", a "%" at the end) stays as written: request paths from the
// web view are served whatever they hold.
std::string percent_decode_lenient(std::string_view text);

// None when any escape is malformed: a path the page encoded itself must decode exactly.
std::optional<std::string> percent_decode_strict(std::string_view text);

}  // namespace vyr::context
