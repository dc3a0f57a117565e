// Kept apart from the plugin so that code using the plugin with its own backend does not pull
// in the toolkit's dialogs.
#include "dialog_plugin.hpp"
#include "platform_dialog_backend.hpp"
#include "scripted_dialog_backend.hpp"
#include "shell/core/app_handle.hpp"

namespace vyr::shell {

std::unique_ptr<Plugin> make_dialog_plugin(std::optional<AskRequest> leave_question) {
  return std::make_unique<DialogPlugin>(
      [](AppHandle& app) -> std::shared_ptr<DialogBackend> {
        if (app.automation_enabled()) return ScriptedDialogBackend::from_environment();
        return make_platform_dialog_backend(app);
      },
      std::move(leave_question));
}

}  // namespace vyr::shell
