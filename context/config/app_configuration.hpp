/*
 * Declares nested plain structs whose member initialisers are the defaults, so the builder only
 * has to assign the values that differ. AppConfiguration is the root and holds the app, build,
 * bundle and plugin groups by value, so a copy shares nothing with its source. Optional members
 * tell "not configured" apart from an empty or false value.
 */
#pragma once
// The compiled-in configuration: identity, the window list, security, build, packaging and
// plugin settings. Plain data, filled once by `build_app_configuration`.
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "context/config/url.hpp"
#include "context/config/window_config.hpp"

namespace vyr::context {

// Content security policy as directives, each with its sources.
using ContentSecurityPolicy = std::map<std::string, std::vector<std::string>>;

struct AssetProtocolConfig {
  bool enable = false;
  std::vector<std::string> scope;  // allowed paths
};

enum class BridgePattern { plain, isolation };

// A default value carries no policy at all: csp without a value is not the same as csp holding an
// empty map. build_app_configuration assigns exactly this default.
struct SecurityConfig {
  std::optional<ContentSecurityPolicy> csp;
  std::optional<ContentSecurityPolicy> dev_csp;
  std::optional<std::map<std::string, std::string>> headers;
  std::vector<std::string> capabilities;
  AssetProtocolConfig asset_protocol;
  BridgePattern pattern = BridgePattern::plain;
  bool dangerous_disable_asset_csp_modification = false;
  bool freeze_prototype = false;
};

struct TrayIconConfig {
  std::string icon_path;
  std::optional<std::string> tooltip;
};

struct AppSettings {
  std::vector<WindowConfig> windows;
  SecurityConfig security;
  std::optional<TrayIconConfig> tray_icon;
  bool macos_private_api = false;
  bool with_global_bridge_object = false;
  bool enable_app_id = false;
};

// Initialised by position in build_app_configuration as kind, value, files, so changing the member
// order breaks that code.
struct FrontendLocation {
  enum class Kind { directory, url, files };
  Kind kind = Kind::directory;
  std::string value;
  std::vector<std::string> files;  // for Kind::files
};

struct BuildSettings {
  // The builder stores the result of parse_url, so a value set there has a scheme and a host.
  std::optional<Url> dev_url;
  std::optional<FrontendLocation> frontend_dist;
  std::optional<std::string> before_dev_command;
  std::optional<std::string> before_build_command;
  std::optional<std::string> before_bundle_command;
  std::optional<std::string> runner;
  std::optional<std::vector<std::string>> features;
  std::vector<std::string> additional_watch_folders;
  bool remove_unused_commands = false;
};

// Extra files of a package: destination -> source.
using PackageFiles = std::unordered_map<std::string, std::string>;

struct WindowsPackaging {
  std::optional<std::string> certificate_thumbprint;
  std::optional<std::string> digest_algorithm;
  std::optional<std::string> timestamp_url;
  bool tsp = false;
  bool allow_downgrades = true;
  std::optional<std::string> sign_command;
};

struct DiskImagePosition {
  unsigned x = 0;
  unsigned y = 0;
};

struct DiskImageSettings {
  unsigned window_width = 660;
  unsigned window_height = 400;
  // The two positions lie equally far from the middle of the 660-wide window: 180 and 480 average
  // 330. If the width changes, these x values have to move with it to stay centred.
  DiskImagePosition app_position{180, 170};
  DiskImagePosition application_folder_position{480, 170};
};

struct MacOsPackaging {
  // Text rather than a number, because version parts are not decimals: 10.9 comes before 10.13.
  std::string minimum_system_version = "10.13";
  DiskImageSettings dmg;
  PackageFiles files;
};

struct IosPackaging {
  std::string minimum_system_version = "14.0";
};

struct DebianPackaging {
  PackageFiles files;
  std::optional<std::string> section;
  std::optional<std::string> priority;
  std::optional<std::string> desktop_template;
};

struct RpmPackaging {
  std::string release = "1";
  PackageFiles files;
};

struct AppImagePackaging {
  PackageFiles files;
};

struct LinuxPackaging {
  DebianPackaging deb;
  RpmPackaging rpm;
  AppImagePackaging appimage;
};

struct AndroidPackaging {
  unsigned min_sdk_version = 24;
};

struct BundleSettings {
  std::vector<std::string> icon;
  WindowsPackaging windows;
  MacOsPackaging macos;
  IosPackaging ios;
  // A member called plain "linux" would not compile where GCC predefines that word as a macro, as
  // it does in its GNU modes.
  LinuxPackaging linux_packaging;
  AndroidPackaging android;
};

// Plugin name -> its settings (a JSON value whose objects keep their keys sorted).
using PluginSettings = std::unordered_map<std::string, nlohmann::json>;

struct AppConfiguration {
  std::optional<std::string> schema;
  std::optional<std::string> product_name;
  std::optional<std::string> main_binary_name;
  std::optional<std::string> version;
  // The one text in this struct that is not optional; it is empty until the builder fills it.
  std::string identifier;
  AppSettings app;
  BuildSettings build;
  BundleSettings bundle;
  PluginSettings plugins;
};

// Fills the configuration. A built-in value that does not parse is a fatal error.
AppConfiguration build_app_configuration();

}  // namespace vyr::context
