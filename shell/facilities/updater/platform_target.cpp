/*
 * Builds the manifest keys from most to least specific, so a lookup that stops at the first match
 * prefers the entry for the build's own package kind.
 */
#include "platform_target.hpp"

namespace vyr::shell::updater {

const char* bundle_type_word(BundleType type) {
  switch (type) {
    case BundleType::Msi:
      return "msi";
    case BundleType::Nsis:
      return "nsis";
  }
  return "";
}

std::vector<std::string> platform_keys(std::optional<BundleType> marker) {
  std::string base = std::string(kTargetOs) + "-" + kTargetArch;
  std::vector<std::string> keys;
  if (marker) keys.push_back(base + "-" + bundle_type_word(*marker));
  keys.push_back(base);
  return keys;
}

}  // namespace vyr::shell::updater
