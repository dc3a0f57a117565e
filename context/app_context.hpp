#pragma once
// The one record the shell builds the application from. Built once, on a thread of its own,
// and never changed.
#include <cstdint>
#include <exception>
#include <string>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "context/acl/access_authority.hpp"
#include "context/assets/frontend_assets.hpp"
#include "context/config/app_configuration.hpp"
#include "context/config/package_metadata.hpp"
#include "context/config/window_icon.hpp"

namespace vyr::context {

// Owns a heap copy of the assets value; the operations are those of `FrontendAssets`.
class AssetProvider {
 public:
  explicit AssetProvider(const FrontendAssets& assets)
      : assets_(std::make_unique<FrontendAssets>(assets)) {}

  template <class Application>
  void prepare(Application& application) const noexcept { assets_->prepare(application); }
  void prepare() const noexcept { assets_->prepare(); }
  std::optional<std::vector<std::uint8_t>> fetch(std::string_view key) const {
    return assets_->fetch(key);
  }
  std::span<const AssetEntry> entries() const noexcept { return assets_->entries(); }
  std::vector<PolicyHash> hashes_for_page(std::string_view key) const {
    return assets_->hashes_for_page(key);
  }
  const FrontendAssets& assets() const noexcept { return *assets_; }

 private:
  std::unique_ptr<const FrontendAssets> assets_;
};

struct AppContext {
  AppConfiguration configuration;
  PackageMetadata package_metadata;
  std::optional<std::vector<std::uint8_t>> app_icon_bytes;
  std::optional<IconImage> default_window_icon;
  AccessAuthority access_authority;
  AssetProvider asset_provider;
  std::optional<std::span<const std::string_view>> plugin_global_scripts;
};

// Builds the whole context; every failure inside is fatal (see `fatal_context_error`).
AppContext build_app_context(const FrontendAssets& assets);

// Body of the context thread.
AppContext context_thread_main(const FrontendAssets& assets);

// The location every fatal check of the builder reports.
struct SourceLocation {
  std::string_view file;
  std::uint32_t line;
  std::uint32_t column;
};
inline constexpr SourceLocation context_source_location{"src/lib", 157, 16};

// Thrown by the builder when a built-in value does not hold; the context thread ends with it,
// and the shell reports it and exits with status 101.
class ContextBuildError : public std::exception {
 public:
  explicit ContextBuildError(std::string message);
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// Throws `ContextBuildError` with a message saying that an operation's result held an error,
// naming `detail` and the location "src/lib:157:16".
[[noreturn]] void fatal_context_error(std::string_view detail);

}  // namespace vyr::context
