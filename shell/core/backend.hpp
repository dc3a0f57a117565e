#pragma once
// The toolkit side of the shell. shell/gtk implements it for GTK/WebKitGTK; tests use a fake.
// The core (Runtime) implements BackendHost and is called back on the main thread.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/core/invocation.hpp"
#include "shell/core/menu.hpp"
#include "shell/core/result.hpp"
#include "shell/core/run_event.hpp"
#include "shell/core/shell_context.hpp"
#include "shell/core/window.hpp"

namespace vyr::shell {

// The scheme and host under which every page of the program is served.
inline constexpr std::string_view kAssetScheme = "vyr";
inline constexpr std::string_view kAssetHost = "localhost";

struct PageMessage {
  std::string window_label;
  std::string webview_label;
  std::string page_url;  // the URL the web view shows, as the toolkit reports it
  std::string text;      // the message the page script posted
  // When set, the answer to this message goes back through it (the channel's own reply)
  // rather than through `Backend::deliver`. Called on the main thread, at most once.
  std::function<void(const std::string& answer_json)> reply;
};

class BackendHost {
 public:
  virtual ~BackendHost() = default;
  virtual void loop_ready() = 0;
  virtual void window_event(const WindowEvent& event) = 0;
  virtual void page_message(const PageMessage& message) = 0;
  // A new document took the place of the page in the window's web view: its listeners are gone.
  virtual void page_started(const std::string& window_label) = 0;
  virtual void menu_event(const std::string& id) = 0;
  virtual void file_drop(const std::string& window_label,
                         const std::vector<std::filesystem::path>& paths) = 0;
  // The window's page asks before it is left with unsaved work. True: the user is asked and
  // `answer` (true: leave) comes once, later or at once; false: nobody of ours asks, and the
  // toolkit may ask in its own way.
  virtual bool ask_to_leave(const std::string& window_label, std::function<void(bool leave)> answer) = 0;
  // The request path of the asset scheme ("/", "/_app/env.js"). Any thread: the scheme
  // decodes off the main thread.
  virtual AssetResponse serve_asset(std::string_view request_path) = 0;
  // Everything injected at document start in the top frame of this window's pages.
  virtual std::string page_script(const std::string& window_label) = 0;
};

struct BackendSettings {
  std::string identifier;    // XDG data and cache folders of the web views
  std::string product_name;  // about item, application name
  std::string version;
  bool automation = false;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // On the main thread, once, before anything else.
  virtual Result<void> init(BackendHost& host, const BackendSettings& settings) = 0;
  // Main thread only.
  virtual Result<std::shared_ptr<Window>> create_window(const WindowOptions& options) = 0;
  virtual Result<void> set_app_menu(const Menu& menu) = 0;
  // Evaluates `window.__VYR__.__receive(<message_json>)` in the window's page. Main thread.
  virtual void deliver(const std::string& window_label, const std::string& message_json) = 0;
  // Any thread: runs `work` on the main loop.
  virtual void post(std::function<void()> work) = 0;
  virtual bool is_main_thread() const = 0;
  // Runs the loop; calls host.loop_ready() once it runs; returns after quit().
  virtual void run() = 0;
  virtual void quit() = 0;
};

// The backend of this platform, implemented by vyr_shell_gtk.
std::unique_ptr<Backend> make_platform_backend();

// Settles what the whole process shares, before any thread starts: takes note of the user's
// environment (user_environment.hpp), sets how the allocator treats large blocks
// (large_blocks.hpp) and the toolkit's process-wide variables. Implemented
// by vyr_shell_gtk; the backend's init does it as well, for hosts that build their own app.
void prepare_platform();

}  // namespace vyr::shell
