#pragma once
// Reading command arguments with the shell's texts for missing and mistyped arguments:
//   invalid args `y` for command `open_new_window`: command open_new_window missing required key y
//   invalid args `x` for command `open_new_window`: invalid type: string "12", expected f64
//   invalid args `path` for command `set_window_file`: the command used a bytes payload
#include <cstdint>
#include <optional>
#include <string>

#include "shell/core/invocation.hpp"
#include "shell/core/result.hpp"

namespace vyr::shell {

// The command name used in the texts: the part after "|" for facility commands.
std::string command_display_name(const Invocation& call);

Result<std::string> required_string(const Invocation& call, const std::string& key);
Result<double> required_number(const Invocation& call, const std::string& key);
// Missing key or null: none.
Result<std::optional<std::string>> optional_string(const Invocation& call, const std::string& key);
Result<std::optional<double>> optional_number(const Invocation& call, const std::string& key);
Result<std::optional<bool>> optional_bool(const Invocation& call, const std::string& key);
// Present, of any JSON type.
Result<Json> required_value(const Invocation& call, const std::string& key);

// JSON text of a value for the type-mismatch texts: string "12", integer `5`, null ...
std::string describe_json_value(const Json& value);

// The text of a state that was never registered, naming the command.
std::string unregistered_state_text(const std::string& command, const std::string& state);

// "Command <name> not found".
std::string command_not_found_text(const std::string& name);

// Saturating JSON number -> int32: fraction cut toward zero, NaN -> 0.
std::int32_t saturate_to_i32(double value);

}  // namespace vyr::shell
