#include "shell/core/bridge_message.hpp"

#include <optional>

#include <sodium.h>

namespace vyr::shell {

namespace {

// Deeply nested input would exhaust the stack later, when a payload is written out again. The
// envelope is one level more than the arguments it carries.
bool nesting_within_limit(std::string_view text) {
  // A flat scan without recursion, so the input cannot exhaust the stack here. Brackets inside
  // strings do not count, and an escaped quote does not end a string: {"a":"\"["} has depth 1.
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
      if (++depth > kMaxBridgeNesting + 1) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A stray closing bracket must not wrap the unsigned depth; the parser refuses such text
      // later.
      --depth;
    }
  }
  return true;
}

// The code unit of a "\uXXXX" escape at `at` (pointing at the backslash), if it is one.
std::optional<unsigned> escaped_unit(std::string_view text, std::size_t at) {
  if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return std::nullopt;
  unsigned unit = 0;
  for (std::size_t i = at + 2; i < at + 6; ++i) {
    const char c = text[i];
    unit <<= 4;
    if (c >= '0' && c <= '9') unit |= static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f') unit |= static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') unit |= static_cast<unsigned>(c - 'A' + 10);
    else return std::nullopt;
  }
  return unit;
}

bool is_high_surrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The first escape of half a surrogate pair without its other half in the strings of a JSON
// text, as written there ("\udc01"): the JSON reader refuses those, and the page is told which.
std::optional<std::string> lone_surrogate_escape(std::string_view json) {
  bool in_string = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (!in_string) {
      in_string = c == '"';
      continue;
    }
    if (c == '"') {
      in_string = false;
    } else if (c == '\\') {
      const auto unit = escaped_unit(json, i);
      if (!unit) {
        ++i;  // a one-letter escape
        continue;
      }
      if (is_high_surrogate(*unit)) {
        const auto next = escaped_unit(json, i + 6);
        if (next && is_low_surrogate(*next)) {
          i += 11;  // the whole pair
          continue;
        }
      }
      if (is_high_surrogate(*unit) || is_low_surrogate(*unit)) return std::string(json.substr(i, 6));
      i += 5;
    }
  }
  return std::nullopt;
}

bool decode_base64(const std::string& text, Bytes& out) {
  // Four characters give at most three bytes, and the extra three cover a remainder: 5 characters
  // get room for 6 bytes. The real length is set after decoding.
  out.resize(text.size() / 4 * 3 + 3);
  std::size_t length = 0;
  // No characters are ignored and no end pointer is given, so whitespace or trailing text makes
  // the decoding fail.
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length,
                        nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
    return false;
  }
  out.resize(length);
  return true;
}

// Reads the envelope's "key" and "id" from the front of a text that cannot be read whole, so
// that the call can still be answered. Stops as soon as both are known, at the first error,
// or where the text nests too deep.
class EnvelopeReader final : public nlohmann::json_sax<Json> {
 public:
  // Both values are dereferenced by the accessors without a check, so this must be true before
  // they are called.
  bool complete() const { return key_ && id_; }
  const std::string& invoke_key() const { return *key_; }
  std::uint64_t id() const { return *id_; }

  bool null() override { return value_done(); }
  bool boolean(bool) override { return value_done(); }
  bool number_integer(number_integer_t value) override {
    // A negative id is passed over, which leaves the reader incomplete and the call without an
    // answer.
    if (at_top_field("id") && value >= 0) id_ = static_cast<std::uint64_t>(value);
    return value_done();
  }
  bool number_unsigned(number_unsigned_t value) override {
    if (at_top_field("id")) id_ = value;
    return value_done();
  }
  bool number_float(number_float_t, const string_t&) override { return value_done(); }
  bool string(string_t& value) override {
    if (at_top_field("key")) key_ = value;
    return value_done();
  }
  bool binary(binary_t&) override { return value_done(); }
  bool start_object(std::size_t) override { return open(); }
  bool key(string_t& name) override {
    // Names are kept only directly inside the envelope. In {"payload":{"id":7},"id":3} the inner
    // id is read at depth 2 and ignored, so the result is 3.
    if (depth_ == 1) field_ = name;
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    // Ends the read without throwing; a key and id found before the error still count.
    return false;
  }

 private:
  bool at_top_field(std::string_view name) const { return depth_ == 1 && field_ == name; }
  bool value_done() {
    if (depth_ == 1) field_.clear();
    // Returning false tells the parser to stop, so the rest of a large text is not read once both
    // values are known.
    return !complete();
  }
  bool open() {
    if (depth_ == 1) field_.clear();
    // The same limit as nesting_within_limit. A key or id placed after a part that nests too deep
    // is therefore not found.
    return ++depth_ <= kMaxBridgeNesting + 1;
  }
  bool close() {
    --depth_;
    return !complete();
  }

  std::size_t depth_ = 0;
  std::string field_;
  std::optional<std::string> key_;
  std::optional<std::uint64_t> id_;
};

// A text the reader refuses: answerable (malformed) when its key and id can be read.
ParsedBridgeMessage unreadable(std::string_view text, std::string error) {
  ParsedBridgeMessage parsed;
  EnvelopeReader reader;
  (void)Json::sax_parse(text.begin(), text.end(), &reader);
  if (!reader.complete()) return parsed;
  parsed.kind = ParsedBridgeMessage::Kind::malformed;
  parsed.message.key = reader.invoke_key();
  parsed.message.id = reader.id();
  parsed.error = std::move(error);
  return parsed;
}

}  // namespace

ParsedBridgeMessage parse_bridge_message(std::string_view text) {
  ParsedBridgeMessage parsed;
  const BridgeRefusals& refusals = bridge_refusals();
  if (text.size() > kMaxBridgeMessageBytes) {
    return unreadable(text, bridge_refusal(refusals.too_large, std::to_string(text.size())));
  }
  if (!nesting_within_limit(text)) return unreadable(text, refusals.too_deep);
  Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    if (auto lone = lone_surrogate_escape(text)) {
      return unreadable(text, bridge_refusal(refusals.lone_surrogate, *lone));
    }
    return unreadable(text, "invalid bridge message: not a JSON text of valid Unicode");
  }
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

  const auto page = root.find("page");
  if (page != root.end() && !page->is_null()) {
    if (!page->is_string()) return malformed("`page` must be a string");
    parsed.message.page = page->get<std::string>();
  }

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
      // Arguments are named: a list or a single value has nothing a command could read.
      if (!payload->is_object()) return malformed("`payload` must be an object of arguments");
      parsed.message.body = std::move(*payload);
    } else {
      parsed.message.body = Json::object();
    }
  }
  parsed.kind = ParsedBridgeMessage::Kind::ok;
  return parsed;
}

std::string answer_message(std::uint64_t id, const InvokeAnswer& answer) {
  // The field name tells the page how to read the value: an answer with raw set carries "raw" and
  // no "payload".
  Json message = {{"kind", "answer"}, {"id", id}, {"ok", answer.ok}, {answer.raw ? "raw" : "payload", answer.payload}};
  // Invalid UTF-8 in a payload is written as U+FFFD; the default handler would throw and the page
  // would get no answer.
  return message.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace vyr::shell
