#include "shell/core/page_script.hpp"

#include <nlohmann/json.hpp>

#include "shell/core/bridge_limits.hpp"

namespace vyr::shell {

namespace js {
std::string_view bridge_js();
std::string_view opener_links_js();
std::string_view page_errors_js();
}  // namespace js

namespace {
void replace_once(std::string& text, std::string_view placeholder, const std::string& value) {
  const auto at = text.find(placeholder);
  if (at != std::string::npos) text.replace(at, placeholder.size(), value);
}
}  // namespace

std::string bridge_page_script(std::string_view invoke_key, std::string_view window_label) {
  std::string script(js::bridge_js());
  const auto quoted = [](std::string_view text) {
    return nlohmann::json(std::string(text)).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
  };
  // The page refuses what the shell would not read, by the same limits and in the same words
  // (before the key and label go in, so that no label can hold a placeholder).
  replace_once(script, "__VYR_BRIDGE_LIMITS__", bridge_limits_json());
  replace_once(script, "\"__VYR_INVOKE_KEY__\"", quoted(invoke_key));
  replace_once(script, "\"__VYR_WINDOW_LABEL__\"", quoted(window_label));
  return script;
}

std::string_view opener_link_click_script() { return js::opener_links_js(); }

std::string_view page_error_recorder_script() { return js::page_errors_js(); }

}  // namespace vyr::shell
