#include "editor_stopped_notice.hpp"

#include "shell/facilities/dialog/dialog_plugin.hpp"

namespace vyr::app {

void tell_editor_stopped(shell::AppHandle& app, const std::string& window_label) {
  const auto* dialogs = dynamic_cast<const shell::DialogPlugin*>(app.find_plugin("dialog"));
  if (!dialogs) return;
  shell::MessageRequest request;
  request.title = kEditorStoppedTitle;
  request.message = kEditorStoppedText;
  request.kind = shell::MessageKind::warning;
  dialogs->show_message(window_label, request);
}

}  // namespace vyr::app
