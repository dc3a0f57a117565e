#include "shell/core/bridge_message.hpp"

#include <sodium.h>

namespace vyr::shell {

namespace {

// Deeply nested input would exhaust the stack later, when a payload is written out again.
bool nesting_within_limit(std::string_view text) {
  std::size_t depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (char c : text) {
    if (in_string) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') in_string = true;
    else if (c == '[' || c == '{') {
      if (++depth > kMaxBridgeNesting) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return true;
}

bool decode_base64(const std::string& text, Bytes& out) {
  out.resize(text.size() / 4 * 3 + 3);
  std::size_t length = 0;
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length,
                        nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
    return false;
  }
  out.resize(length);
  return true;
}

}  // namespace

ParsedBridgeMessage parse_bridge_message(std::string_view text) {
  ParsedBridgeMessage parsed;
  if (text.size() > kMaxBridgeMessageBytes || !nesting_within_limit(text)) return parsed;
  Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (!root.is_object()) return parsed;

  const auto key = root.find("key");
  const auto id = root.find("id");
  if (key == root.end() || !key->is_string()) return parsed;
  if (id == root.end() || !id->is_number_unsigned()) {
    if (id == root.end() || !id->is_number_integer() || id->get<std::int64_t>() < 0) return parsed;
  }
  parsed.message.key = key->get<std::string>();
  parsed.message.id = id->get<std::uint64_t>();

  auto malformed = [&](std::string why) {
    parsed.kind = ParsedBridgeMessage::Kind::malformed;
    parsed.error = "invalid bridge message: " + std::move(why);
    return parsed;
  };

  const auto cmd = root.find("cmd");
  if (cmd == root.end() || !cmd->is_string()) return malformed("`cmd` must be a string");
  parsed.message.cmd = cmd->get<std::string>();

  const auto headers = root.find("headers");
  if (headers != root.end() && !headers->is_null()) {
    if (!headers->is_object()) return malformed("`headers` must be an object of strings");
    for (const auto& [name, value] : headers->items()) {
      if (!value.is_string()) return malformed("header `" + name + "` must be a string");
      parsed.message.headers[name] = value.get<std::string>();
    }
  }

  const auto raw = root.find("raw");
  if (raw != root.end() && !raw->is_null()) {
    if (!raw->is_string()) return malformed("`raw` must be a base64 string");
    Bytes bytes;
    if (!decode_base64(raw->get_ref<const std::string&>(), bytes)) {
      return malformed("`raw` is not valid base64");
    }
    parsed.message.body = std::move(bytes);
  } else {
    const auto payload = root.find("payload");
    if (payload != root.end() && !payload->is_null()) {
      parsed.message.body = std::move(*payload);
    } else {
      parsed.message.body = Json::object();
    }
  }
  parsed.kind = ParsedBridgeMessage::Kind::ok;
  return parsed;
}

std::string answer_message(std::uint64_t id, const InvokeAnswer& answer) {
  Json message = {{"kind", "answer"}, {"id", id}, {"ok", answer.ok}, {"payload", answer.payload}};
  return message.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace vyr::shell
