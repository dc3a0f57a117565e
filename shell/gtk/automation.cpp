#include "shell/gtk/gtk_backend.hpp"

namespace vyr::shell::gtk {

namespace {

WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data) {
  // The session drives the program's own first window rather than a window of its own. A
  // session that asks before the loop has created it waits for it here.
  auto* backend = static_cast<GtkBackend*>(data);
  const gint64 give_up = g_get_monotonic_time() + 10 * G_TIME_SPAN_SECOND;
  while (!backend->automation_web_view() && g_get_monotonic_time() < give_up) {
    g_main_context_iteration(nullptr, TRUE);
  }
  return backend->automation_web_view();
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto* backend = static_cast<GtkBackend*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  // WebKitWebDriver matches this against the capability browserName ("vyr-studio").
  const char* name = g_get_prgname();
  webkit_application_info_set_name(info, name ? name : "vyr-studio");
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), backend);
}

}  // namespace

void enable_automation(WebKitWebContext* context, GtkBackend& backend) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), &backend);
}

}  // namespace vyr::shell::gtk
