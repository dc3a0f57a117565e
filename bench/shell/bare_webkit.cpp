// The toolkit's floor for the peer benchmarks: a bare WebKitGTK window (no shell, no menu, no
// scheme handler) showing the URL named on the command line, 1280×800 like the window `main`.
// A page may post to the message handler "bare" and gets each message back as the reply;
// "ping" messages are timed natively and "done" prints the round-trip figures and quits.
// Run: bench/src/compare.mjs starts it (bare_webkit <url>).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace {

using Clock = std::chrono::steady_clock;
std::vector<Clock::time_point> pings;

double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer) {
  gchar* text = jsc_value_to_string(value);
  const bool done = std::strcmp(text, "done") == 0;
  if (std::strcmp(text, "ping") == 0) pings.push_back(Clock::now());
  JSCValue* answer = jsc_value_new_string(jsc_value_get_context(value), text);
  webkit_script_message_reply_return_value(reply, answer);
  g_object_unref(answer);
  g_free(text);
  if (done) {
    std::vector<double> trips;
    for (std::size_t i = 1; i < pings.size(); ++i) {
      trips.push_back(std::chrono::duration<double, std::milli>(pings[i] - pings[i - 1]).count());
    }
    if (!trips.empty()) {
      std::printf("bare round trip (ms, %zu calls): median %.3f  p99 %.3f\n", trips.size(),
                  percentile(trips, 0.5), percentile(trips, 0.99));
      std::fflush(stdout);
    }
    gtk_main_quit();
  }
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  gtk_init(&argc, &argv);
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "bare", nullptr);
  g_signal_connect(content, "script-message-with-reply-received::bare", G_CALLBACK(on_message), nullptr);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content, nullptr));
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
  gtk_main();
  return 0;
}
