#include "shell/gtk/gtk_backend.hpp"

#include <cctype>
#include <memory>
#include <string>

namespace vyr::shell::gtk {

namespace {

// One request: resolved (and its asset decoded) on a worker thread, so that the main thread
// stays free for the page's bridge calls; answered on the main thread, where WebKit wants it.
// One worker serves all requests: each thread that allocates gets a malloc arena of its own,
// which keeps its pages after the burst of a page load.
struct Job {
  WebKitURISchemeRequest* request;  // owned reference
  BackendHost* host;
  std::string path;
  bool ours;
  AssetResponse asset;
};

gboolean answer(gpointer data) {
  std::unique_ptr<Job> job(static_cast<Job*>(data));
  AssetResponse& asset = job->asset;
  if (asset.status == 404 && asset.body.empty()) {
    const std::string text = "asset not found: " + job->path;
    asset.body.assign(text.begin(), text.end());
    asset.content_type = "text/plain";
  }
  auto* body = new Bytes(std::move(asset.body));
  GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(),
                                             [](gpointer owned) { delete static_cast<Bytes*>(owned); }, body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(asset.status), nullptr);
  webkit_uri_scheme_response_set_content_type(response, asset.content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", "*");
  soup_message_headers_append(headers, "Cache-Control",
                              asset.immutable ? "max-age=31536000, immutable" : "no-cache");
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(job->request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
  g_object_unref(job->request);
  return G_SOURCE_REMOVE;
}

void resolve_off_main(gpointer data, gpointer) {
  auto* job = static_cast<Job*>(data);
  job->asset = job->ours ? job->host->serve_asset(job->path) : AssetResponse{404, "text/plain", {}, false};
  g_idle_add_full(G_PRIORITY_DEFAULT, answer, job, nullptr);
}

GThreadPool* resolver() {
  static GThreadPool* pool = g_thread_pool_new(resolve_off_main, nullptr, 1, FALSE, nullptr);
  return pool;
}

void serve_request(WebKitURISchemeRequest* request, gpointer data) {
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_ENCODED, nullptr);
  const char* host_name = parsed ? g_uri_get_host(parsed) : nullptr;
  // The raw (still percent-encoded) path: decoding is the asset resolution's job.
  auto* job = new Job{WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)), static_cast<BackendHost*>(data),
                      parsed ? g_uri_get_path(parsed) : "/",
                      host_name && std::string_view(host_name) == kAssetHost, {}};
  if (parsed) g_uri_unref(parsed);
  g_thread_pool_push(resolver(), job, nullptr);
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

namespace {

// A URL without its query and fragment.
std::string_view without_query(std::string_view url) { return url.substr(0, url.find_first_of("?#")); }

}  // namespace

bool is_page_url(std::string_view uri, std::string_view page_url) {
  return without_query(uri) == without_query(page_url);
}

bool is_blank_document_url(std::string_view uri) {
  const auto lower = [](std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  const std::string scheme = lower(uri.substr(0, 6));
  if (scheme != "about:") return false;
  return lower(without_query(uri)) != "about:srcdoc";
}

}  // namespace vyr::shell::gtk
