#pragma once
// What the shell needs of the application context, in toolkit- and context-neutral form, so
// routing and serving can be tested without the compiled-in data.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/invocation.hpp"
#include "shell/core/window.hpp"

namespace vyr::context {
struct AppContext;
}

namespace vyr::shell {

// The version of this desktop shell (answered by "plugin:app|shell_version").
inline constexpr std::string_view kShellVersion = "1.0.0";

struct ShellConfig {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::vector<WindowOptions> windows;  // created when the loop is ready, in order
  Json plugins = Json::object();        // plugin configuration sections by facility name
};

struct PageOrigin {
  bool local = false;
  std::string url;
};

struct AccessLookup {
  bool granted = false;            // find_grants found at least one grant
  bool app_commands_checked = false;
};

class AccessPolicy {
 public:
  virtual ~AccessPolicy() = default;
  // One holding of the authority: the grants of `command` for the caller, and the flag.
  virtual AccessLookup lookup(const std::string& command, const std::string& window_label,
                              const std::string& webview_label, const PageOrigin& origin) const = 0;
};

class AssetSource {
 public:
  virtual ~AssetSource() = default;
  // The decoded content of the asset whose path equals `key` exactly ("/index.html").
  virtual std::optional<Bytes> fetch(std::string_view key) const = 0;
};

struct ShellContext {
  ShellConfig config;
  std::shared_ptr<const AccessPolicy> access;
  std::shared_ptr<const AssetSource> assets;
  // The full application context, for facilities that read their scopes from it. Null in unit
  // tests that build a ShellContext by hand.
  std::shared_ptr<const context::AppContext> app_context;
};

}  // namespace vyr::shell
