#pragma once
// The catalogue is fixed data: build it once for all tests of a binary.
#include <gtest/gtest.h>

#include <string_view>

#include "context/acl/catalogue/permission_catalogue.hpp"

namespace vyr::context::testing {

inline const PermissionCatalogue& catalogue() {
  static const PermissionCatalogue built = build_permission_catalogue();
  return built;
}

inline const PermissionManifest& manifest(std::string_view key) {
  static const PermissionManifest none;
  const auto found = catalogue().manifests.find(key);
  if (found == catalogue().manifests.end()) {
    ADD_FAILURE() << "no manifest " << key;
    return none;
  }
  return found->second;
}

inline const PermissionEntry* permission(std::string_view manifest_key, std::string_view identifier) {
  const PermissionMap& permissions = manifest(manifest_key).permissions;
  const auto found = permissions.find(identifier);
  return found == permissions.end() ? nullptr : &found->second;
}

// Keys of an ordered map in iteration order.
template <class Map>
std::vector<std::string> keys_of(const Map& map) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : map) keys.push_back(key);
  return keys;
}

}  // namespace vyr::context::testing
