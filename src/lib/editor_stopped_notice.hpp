#pragma once
// What the user is told when a window's page ended by itself and was loaded afresh.
#include <string>

#include "shell/core/app_handle.hpp"

namespace vyr::app {

inline constexpr const char* kEditorStoppedTitle = "VYR Studio";
inline constexpr const char* kEditorStoppedText =
    "The editor in this window stopped unexpectedly. It has been restarted; changes since the last "
    "save are lost.";

// A warning box on that window, through the dialog facility; nothing when there is none.
void tell_editor_stopped(shell::AppHandle& app, const std::string& window_label);

}  // namespace vyr::app
