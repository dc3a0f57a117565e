#pragma once
// Native dialogs: GtkFileChooserNative for open and save (the desktop portal's chooser where one
// runs, GTK's own otherwise), GtkMessageDialog for ask and message. Main thread only; each
// dialog is modal to the calling window and answers from its response signal.
#include <functional>

#include "dialog_start.hpp"
#include "shell/facilities/dialog/dialog_backend.hpp"

namespace vyr::shell {

// The user's documents and home folders, as GLib finds them (user-dirs.dirs, $HOME).
UserFolders glib_user_folders();

class GtkDialogBackend final : public DialogBackend {
 public:
  explicit GtkDialogBackend(std::function<UserFolders()> user_folders = glib_user_folders)
      : user_folders_(std::move(user_folders)) {}

  void open(const std::string& window_label, const OpenDialogRequest& request, PathsAnswer answer) override;
  void save(const std::string& window_label, const SaveDialogRequest& request, PathAnswer answer) override;
  void ask(const std::string& window_label, const AskRequest& request, AskAnswer answer) override;
  void message(const std::string& window_label, const MessageRequest& request, MessageAnswer answer) override;

 private:
  std::function<UserFolders()> user_folders_;  // where a save chooser starts without a folder
};

}  // namespace vyr::shell
