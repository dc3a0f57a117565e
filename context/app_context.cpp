/*
 * Assembles the application's context record from the built-in values and the caller's assets, and
 * gives failed checks one common exception text.
 */
#include "context/app_context.hpp"

#include <string>

namespace vyr::context {

ContextBuildError::ContextBuildError(std::string message) : message_(std::move(message)) {}

// With detail "x" the text reads "an operation's result held an error: x at src/lib:157:16".
void fatal_context_error(std::string_view detail) {
  throw ContextBuildError("an operation's result held an error: " + std::string(detail) + " at " +
                          std::string(context_source_location.file) + ":" +
                          std::to_string(context_source_location.line) + ":" +
                          std::to_string(context_source_location.column));
}

AppContext build_app_context(const FrontendAssets& assets) {
  AppConfiguration configuration = build_app_configuration();
  AssetProvider provider(assets);
  PackageMetadata metadata = build_package_metadata();
  AccessAuthority authority = build_access_authority();
  // The values are positional and must follow the field order of AppContext: the first nullopt is
  // app_icon_bytes, the last plugin_global_scripts. The moves are required for the provider, which
  // holds a unique_ptr.
  return AppContext{
      std::move(configuration),
      std::move(metadata),
      std::nullopt,
      default_window_icon(),
      std::move(authority),
      std::move(provider),
      std::nullopt,
  };
}

AppContext context_thread_main(const FrontendAssets& assets) { return build_app_context(assets); }

}  // namespace vyr::context
