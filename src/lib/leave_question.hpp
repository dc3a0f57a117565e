#pragma once
// What a window asks before its unsaved work is thrown away: closing it, quitting, or
// reloading its page. Enter and Escape both keep the window and its work.
#include "shell/facilities/dialog/dialog_requests.hpp"

namespace vyr::app {

inline constexpr const char* kLeaveQuestionTitle = "VYR Studio";
inline constexpr const char* kLeaveQuestionText =
    "This window has unsaved changes.\n\nIf you leave it now, the unsaved changes will be lost.";
inline constexpr const char* kLeaveButton = "Discard Changes";
inline constexpr const char* kKeepButton = "Keep Editing";

// Yes leaves; no, the default, keeps.
shell::AskRequest leave_question();

}  // namespace vyr::app
