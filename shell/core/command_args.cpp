/*
 * Reads one named argument out of a call's JSON body and gives back either a typed value or an
 * error text naming the command and the key. Each reader first refuses a raw body, then looks the
 * key up, then judges what it found; required and optional readers differ in how they treat
 * absence and null. The other functions build error texts or narrow a number to 32 bits.
 */
#include "shell/core/command_args.hpp"

#include <cmath>
#include <limits>

namespace vyr::shell {

namespace {

std::string invalid_args(const Invocation& call, const std::string& key, const std::string& why) {
  return "invalid args `" + key + "` for command `" + command_display_name(call) + "`: " + why;
}

Error missing(const Invocation& call, const std::string& key) {
  const std::string name = command_display_name(call);
  return make_error(invalid_args(call, key, "command " + name + " missing required key " + key));
}

Error bytes_payload(const Invocation& call, const std::string& key) {
  const std::string name = command_display_name(call);
  return make_error(invalid_args(call, key, "command " + name + " expected a value for key " +
                                                key + " but the IPC call used a bytes payload"));
}

Error mismatch(const Invocation& call, const std::string& key, const Json& found,
               const char* expected) {
  return make_error(invalid_args(
      call, key, "invalid type: " + describe_json_value(found) + ", expected " + expected));
}

// The value under `key`, or null when the body has none.
const Json* lookup(const Invocation& call, const std::string& key) {
  const Json& args = call.args();
  // A body may be any JSON value, so an array or a bare string counts as holding no keys. The
  // pointer returned leads into the call's own body and is valid only while some copy of the call
  // exists.
  if (!args.is_object()) return nullptr;
  auto found = args.find(key);
  return found == args.end() ? nullptr : &*found;
}

}  // namespace

// Cuts out the text between the first and second bar: "plugin:fs|write_text_file" gives
// "write_text_file" and "plugin:a|b|c" gives "b". A prefixed name without a bar gives an empty
// string; a name without the prefix comes back whole.
std::string command_display_name(const Invocation& call) {
  const std::string& name = call.command();
  if (name.rfind("plugin:", 0) != 0) return name;
  const auto bar = name.find('|');
  if (bar == std::string::npos) return {};
  const auto end = name.find('|', bar + 1);
  return name.substr(bar + 1, end == std::string::npos ? std::string::npos : end - bar - 1);
}

std::string describe_json_value(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    // Invalid UTF-8 is replaced because a strict dump would throw while the error text is being
    // built.
    case Json::value_t::string: return "string " + value.dump(-1, ' ', false, Json::error_handler_t::replace);
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "integer `" + value.dump() + "`";
    case Json::value_t::number_float: return "floating point `" + value.dump() + "`";
    case Json::value_t::array: return "sequence";
    case Json::value_t::object: return "map";
    default: return "value";
  }
}

// A key present with null passes here, while the typed required readers report null as a mismatch.
Result<Json> required_value(const Invocation& call, const std::string& key) {
  // This check has to come before the lookup: args() is an empty object for a raw body, so the
  // error would otherwise speak of a missing key.
  if (call.is_raw()) return bytes_payload(call, key);
  const Json* value = lookup(call, key);
  if (!value) return missing(call, key);
  return *value;
}

Result<std::string> required_string(const Invocation& call, const std::string& key) {
  if (call.is_raw()) return bytes_payload(call, key);
  const Json* value = lookup(call, key);
  if (!value) return missing(call, key);
  if (!value->is_string()) return mismatch(call, key, *value, "a string");
  return value->get<std::string>();
}

Result<double> required_number(const Invocation& call, const std::string& key) {
  if (call.is_raw()) return bytes_payload(call, key);
  const Json* value = lookup(call, key);
  if (!value) return missing(call, key);
  // Integers pass as well, so 5 arrives as 5.0, but the string "12" is not converted.
  if (!value->is_number()) return mismatch(call, key, *value, "f64");
  return value->get<double>();
}

Result<std::optional<std::string>> optional_string(const Invocation& call, const std::string& key) {
  if (call.is_raw()) return bytes_payload(call, key);
  const Json* value = lookup(call, key);
  if (!value || value->is_null()) return std::optional<std::string>{};
  if (!value->is_string()) return mismatch(call, key, *value, "a string");
  return std::optional<std::string>{value->get<std::string>()};
}

Result<std::optional<double>> optional_number(const Invocation& call, const std::string& key) {
  if (call.is_raw()) return bytes_payload(call, key);
  const Json* value = lookup(call, key);
  if (!value || value->is_null()) return std::optional<double>{};
  if (!value->is_number()) return mismatch(call, key, *value, "f64");
  return std::optional<double>{value->get<double>()};
}

Result<std::optional<bool>> optional_bool(const Invocation& call, const std::string& key) {
  if (call.is_raw()) return bytes_payload(call, key);
  const Json* value = lookup(call, key);
  if (!value || value->is_null()) return std::optional<bool>{};
  if (!value->is_boolean()) return mismatch(call, key, *value, "a boolean");
  return std::optional<bool>{value->get<bool>()};
}

std::string unregistered_state_text(const std::string& command, const std::string& state) {
  return "state not managed for field `" + state + "` on command `" + command +
         "`. You must call `register_state` before using this command";
}

std::string command_not_found_text(const std::string& name) { return "Command " + name + " not found"; }

std::int32_t saturate_to_i32(double value) {
  // NaN fails both comparisons below and would reach the cast, so it is handled first. The bounds
  // are held exactly as doubles, and the cast then sees only values in range, since casting others
  // is undefined. 3e9 gives 2147483647 and -2.7 gives -2.
  if (std::isnan(value)) return 0;
  constexpr double low = std::numeric_limits<std::int32_t>::min();
  constexpr double high = std::numeric_limits<std::int32_t>::max();
  if (value <= low) return std::numeric_limits<std::int32_t>::min();
  if (value >= high) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::trunc(value));
}

}  // namespace vyr::shell
