#pragma once
#include <string>
#include <string_view>

#include "context/config/semver.hpp"

namespace vyr::context {

struct PackageMetadata {
  std::string name;  // own copy of the product name
  SemVer version;
  std::string_view authors;      // static text
  std::string_view description;  // static text
  std::string_view package_name; // static text
};

// A built-in value that does not parse is a fatal error.
PackageMetadata build_package_metadata();

}  // namespace vyr::context
