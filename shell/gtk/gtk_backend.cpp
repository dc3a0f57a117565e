#include "shell/gtk/gtk_backend.hpp"

#include <glib.h>

#include "shell/gtk/main_thread.hpp"

namespace vyr::shell::gtk {

namespace {

std::string xdg_folder(const char* base, const std::string& identifier) {
  gchar* path = g_build_filename(base, identifier.c_str(), nullptr);
  std::string out(path);
  g_free(path);
  return out;
}

gboolean announce_ready(gpointer data) {
  static_cast<BackendHost*>(data)->loop_ready();
  return G_SOURCE_REMOVE;
}

}  // namespace

GtkBackend::GtkBackend() = default;

GtkBackend::~GtkBackend() {
  // The context is still null when init() was not called or failed early, for example without a
  // display.
  if (!context_) return;
  // The posted work may run after this object is gone, so it captures the pointer itself and not
  // the member.
  WebKitWebContext* context = context_;
  if (on_main_thread()) g_object_unref(context);
  else post_to_main([context] { g_object_unref(context); });
}

Result<void> GtkBackend::init(BackendHost& host, const BackendSettings& settings) {
  remember_main_thread();
  prepare_platform();
  if (!g_get_prgname()) {
    // WebKitWebDriver matches the program's name against the session's browserName.
    if (gchar* exe = g_file_read_link("/proc/self/exe", nullptr)) {
      gchar* name = g_path_get_basename(exe);
      g_set_prgname(name);
      g_free(name);
      g_free(exe);
    }
  }
  if (!gtk_init_check(nullptr, nullptr)) return make_error("cannot open a display");
  host_ = &host;
  settings_ = settings;
  if (!settings.product_name.empty()) g_set_application_name(settings.product_name.c_str());

  const std::string identifier = settings.identifier.empty() ? "vyr-shell" : settings.identifier;
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
      "base-data-directory", xdg_folder(g_get_user_data_dir(), identifier).c_str(),
      "base-cache-directory", xdg_folder(g_get_user_cache_dir(), identifier).c_str(), nullptr);
  context_ = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  // The document-viewer model turns the memory cache off, and then every module that the page
  // preloads is requested (and decoded) a second time when it is imported.
  webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
  register_asset_scheme(context_, host);
  if (settings.automation) enable_automation(context_, *this);
  return {};
}

namespace {

// Holds the page's pending reply until the answer comes; released on the main thread, since
// WebKit's objects are not thread-safe.
struct PendingReply {
  // WebKit lends both objects for the length of the signal only, so a reply sent later needs
  // references of its own.
  PendingReply(WebKitScriptMessageReply* reply_in, JSCContext* context_in)
      : reply(webkit_script_message_reply_ref(reply_in)),
        context(JSC_CONTEXT(g_object_ref(context_in))) {}
  ~PendingReply() {
    // Copied to locals because the release may run on the main thread after this object has been
    // destroyed.
    WebKitScriptMessageReply* r = reply;
    JSCContext* c = context;
    auto release = [r, c] {
      webkit_script_message_reply_unref(r);
      g_object_unref(c);
    };
    if (on_main_thread()) release();
    else post_to_main(release);
  }
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  void send(const std::string& answer) {
    // WebKit takes one answer per message, so the first one wins and later calls do nothing.
    if (sent) return;
    sent = true;
    JSCValue* value = jsc_value_new_string(context, answer.c_str());
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
  }

  WebKitScriptMessageReply* reply;
  JSCContext* context;
  bool sent = false;
};

gboolean on_script_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                           gpointer data) {
  auto* window = static_cast<GtkShellWindow*>(data);
  // TRUE tells WebKit the message was handled; a closed window or a value that is not a string is
  // dropped without reaching the host.
  if (window->is_closed() || !jsc_value_is_string(value)) return TRUE;  // JSON text only
  gchar* text = jsc_value_to_string(value);
  const char* uri = webkit_web_view_get_uri(window->web_view());
  PageMessage message{window->label(), window->label(), uri ? uri : "", text ? text : "", {}};
  g_free(text);
  // std::function must be copyable and PendingReply is not, so copies of the reply share one
  // object. The WebKit references go when the last copy does.
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value));
  message.reply = [pending](const std::string& answer) { pending->send(answer); };
  window->host().page_message(message);
  return TRUE;
}

}  // namespace

// Each view costs the main process about 19 KB for good, whatever we release: WebKitGTK 2.50
// never frees the GtkTextView it makes in every view for its key bindings (nor what hangs on
// it), and a bare WebKitGTK window keeps the same.
WebKitWebView* GtkBackend::make_web_view(const std::string& label) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  const std::string script = host_->page_script(label);
  // Only our own pages get the script and with it the invoke key.
  const std::string own_pages = std::string(kAssetScheme) + "://" + std::string(kAssetHost) + "/*";
  const gchar* allow[] = {own_pages.c_str(), nullptr};
  // First, so that it also sees what goes wrong in the page script.
  if (settings_.automation) record_page_errors(content, label, allow);
  WebKitUserScript* user_script =
      webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(content, user_script);
  webkit_user_script_unref(user_script);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kMessageChannel, nullptr);

  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_,
                                            "user-content-manager", content,
                                            "is-controlled-by-automation",
                                            settings_.automation ? TRUE : FALSE, nullptr));
  g_object_unref(content);
  WebKitSettings* web_settings = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_developer_extras(web_settings, settings_.automation);
  webkit_settings_set_javascript_can_access_clipboard(web_settings, TRUE);
  return view;
}

Result<std::shared_ptr<Window>> GtkBackend::create_window(const WindowOptions& options) {
  if (!on_main_thread()) return make_error("windows are created on the main thread");
  WebKitWebView* view = make_web_view(options.label);
  auto window = GtkShellWindow::create(*this, *host_, options, view);
  windows_[options.label] = window;
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
  g_signal_connect(content, (std::string("script-message-with-reply-received::") + kMessageChannel).c_str(),
                   G_CALLBACK(on_script_message), window.get());
  window->install_menu(app_menu());
  window->present(options);
  return std::shared_ptr<Window>(window);
}

Result<void> GtkBackend::set_app_menu(const Menu& menu) {
  menu_ = menu;
  // Windows get the address of the backend's own copy, not of the caller's argument, which may not
  // live as long.
  for (auto& [label, window] : windows_) window->install_menu(&*menu_);
  return {};
}

void GtkBackend::deliver(const std::string& window_label, const std::string& message_json) {
  auto found = windows_.find(window_label);
  // A message for a window that has closed meanwhile is dropped.
  if (found == windows_.end()) return;
  // The JSON is pasted in as a script expression, so it must be valid as one: {"id":1} becomes
  // __receive({"id":1}). The guard makes the call a no-op on a page that did not get the script.
  found->second->evaluate("window.__VYR__&&window.__VYR__.__receive(" + message_json + ")");
}

void GtkBackend::post(std::function<void()> work) { post_to_main(std::move(work)); }

bool GtkBackend::is_main_thread() const { return on_main_thread(); }

void GtkBackend::run() {
  running_ = true;
  // Ahead of every socket source: a WebDriver session that connects at once must find the
  // configured windows already there.
  g_idle_add_full(G_PRIORITY_HIGH, announce_ready, host_, nullptr);
  // A quit() made before this point had no loop to end, so the flag is what keeps the loop from
  // starting.
  if (!quit_requested_) gtk_main();
  running_ = false;
}

void GtkBackend::quit() {
  quit_requested_ = true;
  // gtk_main_quit() is valid only inside a running loop; with none, the flag alone carries the
  // request to run().
  if (gtk_main_level() > 0) gtk_main_quit();
}

void GtkBackend::forget_window(const std::string& label) { windows_.erase(label); }

WebKitWebView* GtkBackend::automation_web_view() {
  // Prefers the window labelled "main", else takes the map's first. Null means no window exists
  // yet, and the automation session keeps asking until one does.
  auto main = windows_.find("main");
  if (main != windows_.end()) return main->second->web_view();
  if (!windows_.empty()) return windows_.begin()->second->web_view();
  return nullptr;
}

void GtkBackend::predefined_action(PredefinedKind kind, GtkShellWindow& from) {
  WebKitWebView* view = from.web_view();
  auto edit = [view](const char* command) {
    if (view) webkit_web_view_execute_editing_command(view, command);
  };
  switch (kind) {
    case PredefinedKind::About:
      gtk_show_about_dialog(from.gtk_window(), "program-name", settings_.product_name.c_str(),
                            "version", settings_.version.c_str(), nullptr);
      break;
    case PredefinedKind::Quit: {
      // Every window asks its page first; the loop ends when the last one has closed.
      std::vector<std::shared_ptr<GtkShellWindow>> all;
      // Works on a copy: a close that leads to forget_window() erases from windows_, which would
      // break a loop over the map. The shared pointers also keep each window alive until its turn.
      for (auto& [label, window] : windows_) all.push_back(window);
      for (auto& window : all) (void)window->request_close();
      break;
    }
    case PredefinedKind::Undo: edit(WEBKIT_EDITING_COMMAND_UNDO); break;
    case PredefinedKind::Redo: edit(WEBKIT_EDITING_COMMAND_REDO); break;
    case PredefinedKind::Cut: edit(WEBKIT_EDITING_COMMAND_CUT); break;
    case PredefinedKind::Copy: edit(WEBKIT_EDITING_COMMAND_COPY); break;
    case PredefinedKind::Paste: edit(WEBKIT_EDITING_COMMAND_PASTE); break;
    case PredefinedKind::SelectAll: edit(WEBKIT_EDITING_COMMAND_SELECT_ALL); break;
    // The macOS application items: Hide and Hide Others minimise, Show All brings every
    // window back, Services has nothing to offer on Linux.
    case PredefinedKind::Hide: gtk_window_iconify(from.gtk_window()); break;
    case PredefinedKind::HideOthers:
      for (auto& [label, window] : windows_) {
        if (window.get() != &from && window->gtk_window()) gtk_window_iconify(window->gtk_window());
      }
      break;
    case PredefinedKind::ShowAll:
      for (auto& [label, window] : windows_) {
        if (window->gtk_window()) gtk_window_present(window->gtk_window());
      }
      break;
    case PredefinedKind::Services:
    case PredefinedKind::Separator: break;
  }
  // The host hears of every kind, including those with no action here, and only after the action
  // has been started.
  host_->menu_event(predefined_id(kind));
}

}  // namespace vyr::shell::gtk
