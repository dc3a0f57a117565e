/*
 * Checks event names and turns the JSON target a page sends into an EventTarget. Bad input comes
 * back as an error text, and neither function keeps state.
 */
#include "shell/core/events.hpp"

#include <array>
#include <cctype>

namespace vyr::shell {

bool is_valid_event_name(std::string_view name) {
  if (name.empty()) return false;
  // The unsigned type matters: isalnum is undefined for negative values, which a plain char may
  // hold for non-ASCII bytes.
  for (unsigned char c : name) {
    if (!std::isalnum(c) && c != '-' && c != '/' && c != ':' && c != '_') return false;
  }
  return true;
}

Result<EventTarget> parse_event_target(const Json& value) {
  // A bare "main" becomes AnyLabel with label "main".
  if (value.is_string()) return EventTarget{EventTargetKind::AnyLabel, value.get<std::string>()};
  if (!value.is_object()) return make_error("invalid event target: expected an object or a label");
  const auto kind = value.find("kind");
  if (kind == value.end() || !kind->is_string()) {
    return make_error("invalid event target: missing field `kind`");
  }
  const std::string name = kind->get<std::string>();
  // Any and App need no label, and one that is sent is dropped.
  if (name == "Any") return EventTarget{EventTargetKind::Any, {}};
  if (name == "App") return EventTarget{EventTargetKind::App, {}};
  static constexpr std::array<std::pair<std::string_view, EventTargetKind>, 4> labelled{{
      {"AnyLabel", EventTargetKind::AnyLabel},
      {"Window", EventTargetKind::Window},
      {"Webview", EventTargetKind::Webview},
      {"WebviewWindow", EventTargetKind::WebviewWindow},
  }};
  // The label is checked only after the kind has matched, so an unknown kind is reported as such
  // even when the label is missing too. Kind names are case-sensitive.
  for (const auto& [text, target_kind] : labelled) {
    if (name != text) continue;
    const auto label = value.find("label");
    if (label == value.end() || !label->is_string()) {
      return make_error("invalid event target: missing field `label`");
    }
    return EventTarget{target_kind, label->get<std::string>()};
  }
  return make_error("invalid event target: unknown kind `" + name + "`");
}

}  // namespace vyr::shell
