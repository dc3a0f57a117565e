/*
 * Appends messages from a page to a log file, one JSON object per line, and does nothing unless an
 * environment variable names that file. Setup injects a recorder script into the top frame and
 * listens on a script message channel. The handler parses each string that arrives and writes it
 * with the window's label.
 */
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "shell/core/page_script.hpp"
#include "shell/gtk/gtk_backend.hpp"

namespace vyr::shell::gtk {

namespace {

constexpr const char* kPageErrorChannel = "vyrPageErrors";

struct PageErrorLog {
  std::string window;
  std::string file;
};

// A missing or non-string field becomes an empty string, so the line is still written.
std::string string_field(const nlohmann::json& entry, const char* name) {
  auto found = entry.find(name);
  return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

void on_page_error(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  const auto* log = static_cast<const PageErrorLog*>(data);
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!value || !jsc_value_is_string(value)) return;
  gchar* text = jsc_value_to_string(value);
  // With exceptions off, malformed JSON gives a discarded value, which the object check drops.
  const nlohmann::json entry = nlohmann::json::parse(text ? text : "", nullptr, false);
  g_free(text);
  if (!entry.is_object()) return;
  const nlohmann::json line = {
      {"window", log->window}, {"kind", string_field(entry, "kind")}, {"text", string_field(entry, "text")}};
  std::ofstream out(log->file, std::ios::app | std::ios::binary);
  // Indent -1 keeps the entry on one line; invalid UTF-8 is replaced, where the default would
  // throw.
  out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

}  // namespace

void record_page_errors(WebKitUserContentManager* content, const std::string& label, const gchar* const* allow) {
  const char* file = std::getenv(kPageErrorLogVariable);
  if (!file || !*file) return;
  const std::string script(page_error_recorder_script());
  WebKitUserScript* recorder =
      webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(content, recorder);
  webkit_user_script_unref(recorder);
  // The closure owns the record and deletes it when the handler goes.
  g_signal_connect_data(content, (std::string("script-message-received::") + kPageErrorChannel).c_str(),
                        G_CALLBACK(on_page_error), new PageErrorLog{label, file},
                        [](gpointer data, GClosure*) { delete static_cast<PageErrorLog*>(data); },
                        GConnectFlags(0));
  // Registered after connecting, so no message arrives unheard.
  webkit_user_content_manager_register_script_message_handler(content, kPageErrorChannel);
}

}  // namespace vyr::shell::gtk
