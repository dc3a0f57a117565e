// libFuzzer target: every text a page can post goes through the message reader and, when it
// is usable, through the answer writer, without crashing or leaking.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shell/core/bridge_message.hpp"
#include "shell/core/events.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = vyr::shell::parse_bridge_message(text);
  if (parsed.kind == vyr::shell::ParsedBridgeMessage::Kind::malformed) {
    (void)vyr::shell::answer_message(parsed.message.id, {false, vyr::shell::Json(parsed.error)});
  }
  if (parsed.kind == vyr::shell::ParsedBridgeMessage::Kind::ok) {
    const auto& body = parsed.message.body;
    if (const auto* json = std::get_if<vyr::shell::Json>(&body)) {
      (void)vyr::shell::answer_message(parsed.message.id, {true, *json});
      if (json->is_object()) {
        auto target = json->find("target");
        if (target != json->end()) (void)vyr::shell::parse_event_target(*target);
      }
    }
    (void)vyr::shell::is_valid_event_name(parsed.message.cmd);
  }
  return 0;
}
