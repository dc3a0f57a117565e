/*
 * Implements the call handle as a shared pointer to one State, so copies see the same request and
 * the same answered flag. The constructor fills the State, the accessors read it, and resolve,
 * resolve_bytes and reject compete for the flag before passing an answer to the responder.
 */
#include "shell/core/invocation.hpp"

#include <algorithm>
#include <atomic>
#include <cctype>

#include <sodium.h>

namespace vyr::shell {

struct Invocation::State {
  std::string command;
  std::string window_label;
  std::string webview_label;
  std::string page_instance;
  InvokeBody body;
  Headers headers;
  Responder responder;
  // The one member that changes after construction, which is why the others can be read from
  // several threads without a lock.
  std::atomic<bool> answered{false};
};

namespace {
// args() returns a reference, so its fallback must outlive the call; a function-local static does,
// and its initialisation is thread-safe.
const Json& empty_object() {
  static const Json object = Json::object();
  return object;
}
const Bytes& empty_bytes() {
  static const Bytes bytes;
  return bytes;
}
}  // namespace

Invocation::Invocation(std::string command, std::string window_label, std::string webview_label,
                       InvokeBody body, Headers headers, Responder responder,
                       std::string page_instance)
    : state_(std::make_shared<State>()) {
  state_->command = std::move(command);
  state_->window_label = std::move(window_label);
  state_->webview_label = std::move(webview_label);
  state_->page_instance = std::move(page_instance);
  state_->body = std::move(body);
  state_->headers = std::move(headers);
  state_->responder = std::move(responder);
}

const std::string& Invocation::command() const { return state_->command; }
const std::string& Invocation::window_label() const { return state_->window_label; }
const std::string& Invocation::webview_label() const { return state_->webview_label; }
const std::string& Invocation::page_instance() const { return state_->page_instance; }

bool Invocation::is_raw() const { return std::holds_alternative<Bytes>(state_->body); }

const Json& Invocation::args() const {
  // The JSON is returned as sent and may be something other than an object, so callers must check
  // before looking up keys.
  if (const auto* json = std::get_if<Json>(&state_->body)) return *json;
  return empty_object();
}

const Bytes& Invocation::bytes() const {
  if (const auto* bytes = std::get_if<Bytes>(&state_->body)) return *bytes;
  return empty_bytes();
}

const Headers& Invocation::headers() const { return state_->headers; }

std::optional<std::string> Invocation::header(std::string_view name) const {
  auto same = [&](const std::string& key) {
    // The lengths are compared first because this form of std::equal would read past the end of a
    // shorter name.
    return key.size() == name.size() &&
           std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) ==
                    std::tolower(static_cast<unsigned char>(b));
           });
  };
  // The map orders names by case, so a plain find would miss other spellings. If both "Path" and
  // "path" exist, "Path" sorts first and wins.
  for (const auto& [key, value] : state_->headers) {
    if (same(key)) return value;
  }
  return std::nullopt;
}

bool Invocation::resolve(Json value) const {
  // The exchange sets the flag and returns its old value in one step, so of two racing threads
  // just one goes on. The flag is set before the responder runs, and a call without a responder
  // still counts as answered.
  if (state_->answered.exchange(true)) return false;
  if (state_->responder) state_->responder(InvokeAnswer{true, std::move(value)});
  return true;
}

bool Invocation::resolve_bytes(std::string_view bytes) const {
  if (state_->answered.exchange(true)) return false;
  if (!state_->responder) return true;
  // The encoded length includes a terminating NUL: 5 bytes need 8 characters plus 1, so the buffer
  // is 9 long and pop_back leaves 8.
  std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  text.pop_back();  // the terminating NUL
  state_->responder(InvokeAnswer{true, Json(std::move(text)), true});
  return true;
}

bool Invocation::reject(std::string message) const {
  if (state_->answered.exchange(true)) return false;
  if (state_->responder) state_->responder(InvokeAnswer{false, Json(std::move(message))});
  return true;
}

bool Invocation::answered() const { return state_->answered.load(); }

}  // namespace vyr::shell
