#pragma once
// The GTK 3 / WebKitGTK 4.1 backend: main loop, web context with the asset scheme, windows,
// menus, the bridge's message channel, automation for WebKitWebDriver.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "shell/core/backend.hpp"
#include "shell/gtk/gtk_window.hpp"

namespace vyr::shell::gtk {

inline constexpr const char* kMessageChannel = "vyr";

class GtkBackend final : public Backend {
 public:
  GtkBackend();
  ~GtkBackend() override;

  Result<void> init(BackendHost& host, const BackendSettings& settings) override;
  Result<std::shared_ptr<Window>> create_window(const WindowOptions& options) override;
  Result<void> set_app_menu(const Menu& menu) override;
  void deliver(const std::string& window_label, const std::string& message_json) override;
  void post(std::function<void()> work) override;
  bool is_main_thread() const override;
  void run() override;
  void quit() override;

  // Used by the windows, on the main thread.
  const Menu* app_menu() const { return menu_ ? &*menu_ : nullptr; }
  void predefined_action(PredefinedKind kind, GtkShellWindow& from);
  void forget_window(const std::string& label);
  const BackendSettings& settings() const { return settings_; }
  WebKitWebView* automation_web_view();

 private:
  WebKitWebView* make_web_view(const std::string& label);

  BackendHost* host_ = nullptr;
  BackendSettings settings_;
  WebKitWebContext* context_ = nullptr;
  std::map<std::string, std::shared_ptr<GtkShellWindow>> windows_;
  std::optional<Menu> menu_;
  bool running_ = false;
  bool quit_requested_ = false;
};

// Sets up WebKitWebDriver sessions on the context (automation mode only).
void enable_automation(WebKitWebContext* context, GtkBackend& backend);

// Automation only, when $VYR_PAGE_ERROR_LOG names a file: the pages matching `allow` report
// their uncaught errors, unhandled rejections and console.error calls, which go to that file
// as one JSON line each: {"window": label, "kind": ..., "text": ...}.
inline constexpr const char* kPageErrorLogVariable = "VYR_PAGE_ERROR_LOG";
void record_page_errors(WebKitUserContentManager* content, const std::string& label, const gchar* const* allow);

// Registers the asset scheme: secure, CORS-enabled, never local.
void register_asset_scheme(WebKitWebContext* context, BackendHost& host);

// "index.html", "/" -> "vyr://localhost/index.html", "vyr://localhost/".
std::string page_url_for(const std::string& app_path);
// Whether loading `uri` in a view that shows `page_url` loads that same page again: the same
// address, whatever query or fragment either adds (the asset scheme serves the same file).
bool is_page_url(std::string_view uri, std::string_view page_url);
// "about:blank" and the other "about:" documents but a frame's "about:srcdoc".
bool is_blank_document_url(std::string_view uri);

}  // namespace vyr::shell::gtk
