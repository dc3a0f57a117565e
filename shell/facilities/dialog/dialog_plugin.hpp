#pragma once
// The dialog facility: "plugin:dialog|open", "save", "ask" and "message". Picked paths join the
// file-system run-time scope before the page gets the answer.
#include <functional>
#include <memory>
#include <optional>

#include "dialog_backend.hpp"
#include "shell/core/plugin.hpp"

namespace vyr::shell {

class DialogPlugin final : public Plugin {
 public:
  // Chooses the backend once, at set-up.
  using BackendFactory = std::function<std::shared_ptr<DialogBackend>(AppHandle&)>;

  // `leave_question`: what a window asks before its page with unsaved work is left (yes
  // leaves); none: the facility does not ask it.
  explicit DialogPlugin(BackendFactory factory, std::optional<AskRequest> leave_question = std::nullopt);

  std::string name() const override { return "dialog"; }
  Result<void> setup(AppHandle& app) override;
  bool handle_command(AppHandle& app, const std::string& command, const Invocation& call) override;
  bool ask_to_leave(AppHandle& app, const std::string& label, const std::function<void(bool leave)>& answer) override;

  // A message box on the window, asked for by native code rather than by a page; nobody waits
  // for its answer. Main thread, after set-up.
  void show_message(const std::string& window_label, const MessageRequest& request) const;

 private:
  BackendFactory factory_;
  std::optional<AskRequest> leave_question_;
  std::shared_ptr<DialogBackend> backend_;
};

// The program's dialog facility: the scripted backend in automation mode, otherwise the
// platform's native dialogs.
std::unique_ptr<Plugin> make_dialog_plugin(std::optional<AskRequest> leave_question = std::nullopt);

}  // namespace vyr::shell
