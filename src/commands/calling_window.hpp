#pragma once
#include <optional>
#include <string>

#include "shell/core/invocation.hpp"

namespace vyr::app {

inline constexpr const char* kNotAWebviewWindow = "current webview is not a WebviewWindow";

// The label of the window whose page made the call; rejects the call when it has none.
inline std::optional<std::string> calling_window(const shell::Invocation& call) {
  if (call.window_label().empty()) {
    call.reject(kNotAWebviewWindow);
    return std::nullopt;
  }
  return call.window_label();
}

}  // namespace vyr::app
