/*
 * Turns the identity constants into package metadata, parsing the version text so that it can be
 * compared part by part.
 */
#include "context/config/package_metadata.hpp"

#include "context/app_context.hpp"
#include "context/config/app_identity.hpp"

namespace vyr::context {

PackageMetadata build_package_metadata() {
  PackageMetadata metadata;
  metadata.name = std::string(identity::product_name);
  const std::string version_text(identity::version);
  auto version = parse_semver(version_text);
  if (!version) fatal_context_error("the package version is no semantic version");
  metadata.version = std::move(*version);
  metadata.authors = identity::authors;
  // Takes the display name, whereas name above holds the product name.
  metadata.description = identity::display_name;
  metadata.package_name = identity::package_name;
  return metadata;
}

}  // namespace vyr::context
