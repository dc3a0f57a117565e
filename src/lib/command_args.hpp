#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vyr::app {

// A command's argument that is missing, of the wrong JSON type, or sent as raw bytes; its text
// is the rejection the page receives.
class InvalidArgs : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The arguments of one bridge call to an own command, read key by key in the command's order.
class CommandArgs {
 public:
  // `body` is the call's JSON object; `bytes_payload` is set when the call carried raw bytes.
  CommandArgs(std::string_view command, const nlohmann::json& body, bool bytes_payload);

  double required_number(std::string_view key) const;
  std::string required_string(std::string_view key) const;
  // Missing key and null both read as none.
  std::optional<std::string> optional_string(std::string_view key) const;

 private:
  const nlohmann::json* find(std::string_view key) const;
  [[noreturn]] void fail(std::string_view key, std::string_view reason) const;
  [[noreturn]] void wrong_type(std::string_view key, const nlohmann::json& found,
                               std::string_view expected) const;

  std::string command_;
  const nlohmann::json& body_;
  bool bytes_payload_;
};

// How the JSON reader names a value in a type mismatch: `integer `5``, `string "12"`, ...
std::string describe_json_value(const nlohmann::json& value);

}  // namespace vyr::app
