#pragma once
// The messages the page script posts: one JSON text per call,
//   {"key": "<invoke key>", "page": "<page load token>", "id": 7,
//    "cmd": "plugin:fs|write_text_file",
//    "payload": {...}                  JSON arguments, or
//    "raw": "<base64>",                raw bytes instead of JSON arguments,
//    "headers": {"path": "/x.vyr"}}
// Anything the page can send is handled: a text that is not such a message is dropped or
// rejected, never trusted.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/core/bridge_limits.hpp"
#include "shell/core/invocation.hpp"

namespace vyr::shell {

struct BridgeMessage {
  std::string key;
  std::uint64_t id = 0;
  std::string cmd;
  std::string page;  // the token of the page load that sent it; empty when absent
  InvokeBody body = Json::object();
  Headers headers;
};

struct ParsedBridgeMessage {
  enum class Kind {
    unusable,   // no answer possible: no key or id can be read
    malformed,  // key and id readable, the rest not (or too big, too deep, not JSON): answer
                // with `error` once the key checks
    ok,
  };
  Kind kind = Kind::unusable;
  BridgeMessage message;  // key and id are set for malformed and ok
  std::string error;
};

ParsedBridgeMessage parse_bridge_message(std::string_view text);

// The JSON text the page script's receiver gets for an answer.
std::string answer_message(std::uint64_t id, const InvokeAnswer& answer);

}  // namespace vyr::shell
