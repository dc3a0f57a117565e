/*
 * Reads typed arguments out of a call's JSON body and throws InvalidArgs for what does not fit.
 * The typed readers fetch the value through find(), then check its type; fail() adds the key and
 * command to every message, and wrong_type() uses describe_json_value() to name what was found.
 * The body is held by reference, so it must outlive the CommandArgs object.
 */
#include "command_args.hpp"

namespace vyr::app {

CommandArgs::CommandArgs(std::string_view command, const nlohmann::json& body, bool bytes_payload)
    : command_(command), body_(body), bytes_payload_(bytes_payload) {}

const nlohmann::json* CommandArgs::find(std::string_view key) const {
  if (bytes_payload_) {
    fail(key, "command " + command_ + " expected a value for key " + std::string(key) +
                  " but the IPC call used a bytes payload");
  }
  // A body that is not an object reads like one without the key.
  if (!body_.is_object()) return nullptr;
  const auto it = body_.find(key);
  return it == body_.end() ? nullptr : &*it;
}

void CommandArgs::fail(std::string_view key, std::string_view reason) const {
  throw InvalidArgs("invalid args `" + std::string(key) + "` for command `" + command_ +
                    "`: " + std::string(reason));
}

void CommandArgs::wrong_type(std::string_view key, const nlohmann::json& found,
                             std::string_view expected) const {
  // For key x of open_new_window holding "12" the text is: invalid args `x` for command
  // `open_new_window`: invalid type: string "12", expected a number.
  fail(key, "invalid type: " + describe_json_value(found) + ", expected " + std::string(expected));
}

double CommandArgs::required_number(std::string_view key) const {
  const auto* value = find(key);
  if (value == nullptr) {
    fail(key, "command " + command_ + " missing required key " + std::string(key));
  }
  // An explicit null is present, so it fails here as a wrong type, not as a missing key.
  if (!value->is_number()) wrong_type(key, *value, "a number");
  // Integers convert too, but beyond 2^53 they may be rounded.
  return value->get<double>();
}

std::string CommandArgs::required_string(std::string_view key) const {
  const auto* value = find(key);
  if (value == nullptr) {
    fail(key, "command " + command_ + " missing required key " + std::string(key));
  }
  if (!value->is_string()) wrong_type(key, *value, "a string");
  return value->get<std::string>();
}

std::optional<std::string> CommandArgs::optional_string(std::string_view key) const {
  const auto* value = find(key);
  if (value == nullptr || value->is_null()) return std::nullopt;
  if (!value->is_string()) wrong_type(key, *value, "a string");
  return value->get<std::string>();
}

std::string describe_json_value(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "boolean `" + value.dump() + "`";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "integer `" + value.dump() + "`";
    case nlohmann::json::value_t::number_float:
      return "floating point `" + value.dump() + "`";
    case nlohmann::json::value_t::string:
      // dump() itself supplies the quotes and escapes.
      return "string " + value.dump();
    case nlohmann::json::value_t::array:
      return "sequence";
    case nlohmann::json::value_t::object:
      return "map";
    // Binary and discarded values end up here.
    default:
      return "value";
  }
}

}  // namespace vyr::app
