#pragma once
// The page sends the target of a raw-byte write URI-component encoded in the `path` header.
#include <optional>
#include <string>
#include <string_view>

namespace vyr::shell {

// None when an escape is malformed ("%4", "%zz").
std::optional<std::string> percent_decode(std::string_view text);

}  // namespace vyr::shell
