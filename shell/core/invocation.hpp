#pragma once
// One bridge call as a facility or the program's dispatcher sees it. The object is a cheap
// handle: copy it into a worker task and answer from there. The first resolve/reject wins;
// later ones are ignored. A call that is never answered simply stays pending in the page.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace vyr::shell {

using Json = nlohmann::json;
using Bytes = std::vector<std::uint8_t>;
using Headers = std::map<std::string, std::string>;

// What the page sent: a JSON value (normally an object of arguments) or raw bytes.
using InvokeBody = std::variant<Json, Bytes>;

struct InvokeAnswer {
  bool ok = true;
  Json payload;  // the result, or the error text as a JSON string
  bool raw = false;  // payload is the base64 text of bytes the page receives as an ArrayBuffer
};

using Responder = std::function<void(InvokeAnswer)>;

class Invocation {
 public:
  Invocation(std::string command, std::string window_label, std::string webview_label,
             InvokeBody body, Headers headers, Responder responder, std::string page_instance = {});

  // The name exactly as the page wrote it ("plugin:fs|read_text_file", "get_pending_file").
  const std::string& command() const;
  const std::string& window_label() const;
  const std::string& webview_label() const;
  // The token of the page load that made the call (empty when the caller sent none): events
  // for a listener it registers are delivered to that page load only.
  const std::string& page_instance() const;

  bool is_raw() const;
  // The JSON body; an empty object when the call carried raw bytes.
  const Json& args() const;
  // The raw body; empty when the call carried JSON.
  const Bytes& bytes() const;
  const Headers& headers() const;
  // Header lookup, case-insensitive on the name.
  std::optional<std::string> header(std::string_view name) const;

  // Safe from any thread. Return false when the call had been answered already.
  bool resolve(Json value) const;
  // Answers with bytes: they reach the page as an ArrayBuffer, a third larger on the wire
  // rather than the three to four times a JSON list of numbers would take.
  bool resolve_bytes(std::string_view bytes) const;
  bool reject(std::string message) const;
  bool answered() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace vyr::shell
