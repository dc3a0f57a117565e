#pragma once
// Event targets as the page names them in "plugin:event|listen" and "emit_to".
#include <string>

#include "shell/core/result.hpp"
#include "shell/core/invocation.hpp"

namespace vyr::shell {

enum class EventTargetKind { Any, AnyLabel, App, Window, Webview, WebviewWindow };

struct EventTarget {
  EventTargetKind kind = EventTargetKind::Any;
  std::string label;  // for every kind but Any and App

  static EventTarget any() { return {}; }
  static EventTarget webview_window(std::string label) {
    return {EventTargetKind::WebviewWindow, std::move(label)};
  }
};

// {"kind":"Any"} / {"kind":"WebviewWindow","label":"main"} / a bare label string.
Result<EventTarget> parse_event_target(const Json& value);

// Event names hold only letters, digits, "-", "/", ":" and "_".
bool is_valid_event_name(std::string_view name);

}  // namespace vyr::shell
