/*
 * Puts one keyed value into an ordered map and returns the value it displaced; the three public
 * functions differ only in map and value type. An empty result means the key was new.
 */
#include "context/acl/catalogue/catalogue_insert.hpp"

#include <utility>

namespace vyr::context {
namespace {

// Storing A and then B under one key returns nothing the first time and A the second, leaving B in
// the map.
template <class Map, class Value>
std::optional<Value> insert_replacing(Map& map, std::string key, Value value) {
  auto [it, inserted] = map.try_emplace(std::move(key), std::move(value));
  if (inserted) return std::nullopt;
  // try_emplace left `value` untouched when the key was present.
  return std::exchange(it->second, std::move(value));
}

}  // namespace

std::optional<PermissionEntry> insert_permission(PermissionMap& permissions, std::string identifier,
                                                 PermissionEntry entry) {
  return insert_replacing(permissions, std::move(identifier), std::move(entry));
}

std::optional<PermissionGroup> insert_group(GroupMap& groups, std::string identifier, PermissionGroup group) {
  return insert_replacing(groups, std::move(identifier), std::move(group));
}

std::optional<PermissionManifest> insert_manifest(PermissionCatalogue& catalogue, std::string key,
                                                  PermissionManifest manifest) {
  return insert_replacing(catalogue.manifests, std::move(key), std::move(manifest));
}

}  // namespace vyr::context
