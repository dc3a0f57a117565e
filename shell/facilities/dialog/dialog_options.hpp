#pragma once
// Reads the page's dialog options. Open and save take them under `options`; ask and message take
// them as top-level arguments (an `options` object is read as well, top-level keys win).
// A present key of the wrong type throws DialogOptionsError with the text the call is rejected with.
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "dialog_requests.hpp"

namespace vyr::shell {

struct DialogOptionsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

OpenDialogRequest read_open_request(const nlohmann::json& args);
SaveDialogRequest read_save_request(const nlohmann::json& args);
AskRequest read_ask_request(const nlohmann::json& args);
MessageRequest read_message_request(const nlohmann::json& args);

}  // namespace vyr::shell
