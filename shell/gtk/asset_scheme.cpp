#include "shell/gtk/gtk_backend.hpp"

namespace vyr::shell::gtk {

namespace {

void serve_request(WebKitURISchemeRequest* request, gpointer data) {
  auto* host = static_cast<BackendHost*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_ENCODED, nullptr);
  const char* host_name = parsed ? g_uri_get_host(parsed) : nullptr;
  // The raw (still percent-encoded) path: decoding is the asset resolution's job.
  std::string path = parsed ? g_uri_get_path(parsed) : "/";
  const bool ours = host_name && std::string_view(host_name) == kAssetHost;
  if (parsed) g_uri_unref(parsed);

  AssetResponse asset = ours ? host->serve_asset(path) : AssetResponse{404, "text/plain", {}};
  if (asset.status == 404 && asset.body.empty()) {
    const std::string text = "asset not found: " + path;
    asset.body.assign(text.begin(), text.end());
    asset.content_type = "text/plain";
  }
  GBytes* bytes = g_bytes_new(asset.body.data(), asset.body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(asset.body.size()));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(asset.status), nullptr);
  webkit_uri_scheme_response_set_content_type(response, asset.content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", "*");
  soup_message_headers_append(headers, "Cache-Control", "no-cache");
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, BackendHost& host) {
  const std::string scheme(kAssetScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve_request, &host, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

std::string page_url_for(const std::string& app_path) {
  std::string path = app_path;
  while (!path.empty() && path.front() == '/') path.erase(path.begin());
  return std::string(kAssetScheme) + "://" + std::string(kAssetHost) + "/" + path;
}

}  // namespace vyr::shell::gtk
