#pragma once
// One permission of a facility's manifest: the commands it allows or denies and the places it
// names. Absent and empty differ: both command lists always exist, the optional fields hold no
// value unless a permission really carries one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "context/acl/scope_value.hpp"

namespace vyr::context {

struct PermissionEntry {
  std::string identifier;
  std::vector<std::string> commands_allowed;
  std::vector<std::string> commands_denied;
  std::optional<std::string> description;
  std::optional<std::vector<ScopeValue>> scope_allow;
  std::optional<std::vector<ScopeValue>> scope_deny;
  std::optional<std::vector<std::string>> platforms;
  std::optional<std::uint32_t> version;

  bool operator==(const PermissionEntry&) const = default;
};

}  // namespace vyr::context
