#pragma once
// The JavaScript sources of shell/js, embedded at build time.
#include <string>
#include <string_view>

namespace vyr::shell {

// The bridge's page script for one window: defines window.__VYR__ (invoke, transformCallback,
// unregisterCallback, label) carrying this run's invoke key.
std::string bridge_page_script(std::string_view invoke_key, std::string_view window_label);

// The link-click handler that sends http(s)/mailto/tel links opened in a new window to
// "plugin:opener|open_url". The opener facility returns it from Plugin::page_script() when its
// link-click handling is on.
std::string_view opener_link_click_script();

// Automation only: reports the page's uncaught errors, unhandled rejections and console.error
// calls through the message channel "vyrPageErrors", one JSON text {kind, text} each.
std::string_view page_error_recorder_script();

}  // namespace vyr::shell
