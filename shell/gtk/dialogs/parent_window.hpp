#pragma once
// Finds the toplevel GTK window of a window label, so dialogs sit on the window that asked.
#include <gtk/gtk.h>

#include <string>

namespace vyr::shell {

// The GObject data key under which the shell's windows carry their label (a C string).
inline constexpr const char* kWindowLabelDataKey = "vyr-window-label";

// The window labelled `label`; failing that the active toplevel; otherwise null (no parent).
GtkWindow* find_parent_window(const std::string& label);

}  // namespace vyr::shell
