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

// One bridge call's facts, as the gate needs them.
struct CallRequest {
  std::string_view expected_invoke_key;
  std::string_view received_invoke_key;
  bool local_origin = false;
  std::string_view page_url;
  std::string_view window_label;
  std::string_view webview_label;
  std::string_view command;  // exactly as the page wrote it
};

struct CallVerdict {
  enum class Kind { drop, refuse, route_to_facility, route_to_program };
  Kind kind = Kind::drop;
  std::string refusal;   // refuse: the rejection text
  std::string facility;  // route_to_facility
  std::string command;   // route_to_facility: the command part
};

// The access decision of every bridge call: invoke key, origin, grants.
class CallGate {
 public:
  virtual ~CallGate() = default;
  virtual CallVerdict decide(const CallRequest& request) const = 0;
};

struct AssetResponse {
  int status = 200;
  std::string content_type;
  Bytes body;
  // The path names this content for good (a content-hashed build file): the web view may
  // keep it without asking again.
  bool immutable = false;
};

// Serves the asset scheme's requests from the embedded front end, fallbacks included.
class AssetSource {
 public:
  virtual ~AssetSource() = default;
  // `request_path` is the URL path of the request ("/", "/_app/env.js"). Any thread.
  virtual AssetResponse serve(std::string_view request_path) const = 0;
};

struct ShellContext {
  ShellConfig config;
  std::shared_ptr<const CallGate> gate;
  std::shared_ptr<const AssetSource> assets;
  // The full application context, for facilities that read their scopes from it. Null in unit
  // tests that build a ShellContext by hand.
  std::shared_ptr<const context::AppContext> app_context;
};

}  // namespace vyr::shell
