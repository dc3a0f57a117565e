#pragma once
// Native dialogs: GtkFileChooserNative for open and save (the desktop portal's chooser where one
// runs, GTK's own otherwise), GtkMessageDialog for ask and message. Main thread only; each
// dialog is modal to the calling window and answers from its response signal.
#include "shell/facilities/dialog/dialog_backend.hpp"

namespace vyr::shell {

class GtkDialogBackend final : public DialogBackend {
 public:
  void open(const std::string& window_label, const OpenDialogRequest& request, PathsAnswer answer) override;
  void save(const std::string& window_label, const SaveDialogRequest& request, PathAnswer answer) override;
  void ask(const std::string& window_label, const AskRequest& request, AskAnswer answer) override;
  void message(const std::string& window_label, const MessageRequest& request, MessageAnswer answer) override;
};

}  // namespace vyr::shell
