/*
 * Runs one blocking HTTP GET through libcurl and hands a 2xx body to the caller's sink piece by
 * piece. http_get sets up the handle and a Transfer on its own stack; while curl_easy_perform
 * runs, on_header and on_body record there what they saw. A callback can stop curl only through
 * its return value, so it leaves the reason in the Transfer as a flag or a stored exception.
 * http_get looks at those before curl's own result code, which would say only that a write failed.
 */
#include "http_client.hpp"

#include "updater_error.hpp"

#include <curl/curl.h>
#include <openssl/crypto.h>

#include <cctype>
#include <charconv>
#include <exception>
#include <memory>
#include <mutex>

namespace vyr::shell::updater {
namespace {

void global_init() {
  // Concurrent first requests wait here until the set-up is done; later ones pass straight
  // through.
  static std::once_flag once;
  std::call_once(once, [] {
    // The process ends (std::exit) while network workers may still be in a transfer, or
    // ending: OpenSSL's exit handler would free the library's state under them (a double free
    // as a worker's thread-local state goes, a use after free mid-transfer). The system takes
    // that memory back at exit instead. First, so that curl's own initialisation finds it set.
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
    curl_global_init(CURL_GLOBAL_DEFAULT);
  });
}

// The state of one request, shared by http_get and both callbacks. The pointers borrow objects
// that live until http_get returns.
struct Transfer {
  CURL* curl = nullptr;
  const BodySink* sink = nullptr;
  const BodyLimit* limit = nullptr;
  HttpResponseHead head;
  bool head_known = false;
  bool stopped_for_status = false;
  std::uint64_t received = 0;
  bool over_limit = false;
  std::exception_ptr sink_error;
};

bool is_success(long status) { return status >= 200 && status <= 299; }

// Only `text` is lowered, so `prefix` must be given in lower case.
bool starts_with_nocase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Redirects deliver several heads; only the last one describes the body.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    // Each head opens with a status line, so the Content-Length of a redirect is dropped here and
    // not held against the response that follows.
    t->head = {};
  } else if (trim(line).empty()) {
    // The head is complete: a body announced too long is refused before a byte of it is read.
    long status = 0;
    curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
    // Only a 2xx length counts: an error with a long body must come back as its status, not as a
    // limit error. A length equal to the limit passes.
    if (is_success(status) && t->head.content_length && *t->head.content_length > t->limit->bytes) {
      t->over_limit = true;
      return 0;
    }
  } else if (starts_with_nocase(line, "content-length:")) {
    std::string_view value = trim(line.substr(15));
    std::uint64_t length = 0;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
    // The whole value must be a number that fits 64 bits. For "12ab" content_length stays empty,
    // and the limit then rests on the count kept in on_body.
    if (ec == std::errc() && ptr == value.data() + value.size()) t->head.content_length = length;
  }
  return size * count;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  // The status is filled in at the first chunk, before the sink sees the head.
  if (!t->head_known) {
    curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &t->head.status);
    t->head_known = true;
  }
  if (!is_success(t->head.status)) {
    t->stopped_for_status = true;  // nobody reads an error body
    return CURL_WRITEFUNC_ERROR;
  }
  const std::size_t length = size * count;
  // `received` never exceeds the limit, so the subtraction cannot wrap, as a sum with `length`
  // might. With a limit of 1000 and 900 received, a chunk of 101 is refused whole and the sink
  // gets none of it.
  if (length > t->limit->bytes - t->received) {
    t->over_limit = true;
    return CURL_WRITEFUNC_ERROR;
  }
  t->received += length;
  // An exception must not unwind through curl's C frames, so it is parked here and rethrown by
  // http_get.
  try {
    (*t->sink)(t->head, std::string_view(data, length));
  } catch (...) {
    t->sink_error = std::current_exception();
    return CURL_WRITEFUNC_ERROR;
  }
  return length;
}

struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

HttpResponseHead http_get(const std::string& url, const HttpHeaders& headers,
                          const TransportOptions& transport, const BodyLimit& limit, const BodySink& sink) {
  global_init();
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) throw UpdaterError("error sending request for url (" + url + "): the HTTP client could not start");

  curl_slist* list = nullptr;
  for (const auto& [name, value] : headers) {
    const std::string line = name + ": " + value;
    curl_slist* grown = curl_slist_append(list, line.c_str());
    // A failed append returns null and leaves the old list as it was, so that list still has to be
    // freed.
    if (!grown) {
      curl_slist_free_all(list);
      throw UpdaterError("error sending request for url (" + url + "): out of memory");
    }
    list = grown;
  }
  std::unique_ptr<curl_slist, SlistDeleter> header_list(list);

  Transfer t;
  t.curl = curl.get();
  t.sink = &sink;
  t.limit = &limit;
  char error_buffer[CURL_ERROR_SIZE] = {};
  const char* protocols = transport.allow_plain_http ? "http,https" : "https";

  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, protocols);
  // The same schemes hold for redirects, so an https address cannot lead to plain http unless the
  // options allow it.
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(c, CURLOPT_PROXY, "");  // never a proxy, not even from the environment
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, transport.accept_invalid_certs ? 0L : 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, transport.accept_invalid_hostnames ? 0L : 2L);
  if (transport.ca_file) curl_easy_setopt(c, CURLOPT_CAINFO, transport.ca_file->c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, header_list.get());
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_buffer);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &on_header);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &on_body);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);

  CURLcode code = curl_easy_perform(c);
  // The sink's own exception comes first, so the caller gets it unchanged and not as a transfer
  // error.
  if (t.sink_error) std::rethrow_exception(t.sink_error);
  if (t.over_limit) {
    throw UpdaterError("error reading response body from url (" + url + "): " + limit.what +
                       " is larger than the limit of " + std::to_string(limit.bytes) + " bytes");
  }
  // Stopping at an error status was our choice, so the head is returned and the caller judges the
  // status.
  if (code == CURLE_WRITE_ERROR && t.stopped_for_status) return t.head;
  if (code != CURLE_OK) {
    std::string detail = error_buffer[0] ? error_buffer : curl_easy_strerror(code);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // A 2xx status means the head had arrived, so the failure belongs to the body and not to the
    // request.
    if (is_success(status)) {
      throw UpdaterError("error reading response body from url (" + url + "): " + detail);
    }
    throw UpdaterError("error sending request for url (" + url + "): " + detail);
  }
  // With an empty body on_body never ran, so the status is still missing from the head.
  if (!t.head_known) curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &t.head.status);
  return t.head;
}

}  // namespace vyr::shell::updater
