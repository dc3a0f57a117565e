#pragma once
// A named bundle of permissions. Members are kept as written (unqualified, or qualified as
// "<manifest key>:<identifier>") and in their stored order, which is part of the data.
#include <string>
#include <vector>

namespace vyr::context {

struct PermissionGroup {
  std::string identifier;
  std::string description;
  std::vector<std::string> members;

  bool operator==(const PermissionGroup&) const = default;
};

}  // namespace vyr::context
