/*
 * Passes the page's four dialog commands to one backend chosen at set-up. handle_command reads the
 * options at once, then hands the dialog to the main loop; the backend's callback resolves the
 * call, which may be after handle_command has returned. Native callers use the same backend
 * directly through ask_to_leave and show_message.
 */
#include "dialog_plugin.hpp"

#include "context/acl/runtime_scope.hpp"
#include "dialog_options.hpp"
#include "picked_paths.hpp"
#include "shell/core/app_handle.hpp"

namespace vyr::shell {
namespace {

// Without the file-system facility there is no run-time scope to grow.
context::RuntimeScope* runtime_scope(const AppHandle& app) { return app.get_state<context::RuntimeScope>(); }

}  // namespace

DialogPlugin::DialogPlugin(BackendFactory factory, std::optional<AskRequest> leave_question)
    : factory_(std::move(factory)), leave_question_(std::move(leave_question)) {}

Result<void> DialogPlugin::setup(AppHandle& app) {
  // A missing backend fails set-up here. handle_command uses the pointer without testing it and so
  // depends on this check.
  backend_ = factory_(app);
  if (!backend_) return make_error("no dialog backend is available");
  return {};
}

// False means that the question was not put and that nothing here will call the answer. After
// true, the backend delivers it.
bool DialogPlugin::ask_to_leave(AppHandle&, const std::string& label, const std::function<void(bool)>& answer) {
  if (!backend_ || !leave_question_) return false;
  backend_->ask(label, *leave_question_, answer);
  return true;
}

void DialogPlugin::show_message(const std::string& window_label, const MessageRequest& request) const {
  if (backend_) backend_->message(window_label, request, [] {});
}

bool DialogPlugin::handle_command(AppHandle& app, const std::string& command, const Invocation& call) {
  if (command != "open" && command != "save" && command != "ask" && command != "message") return false;
  // A shared copy, which the closures below hold so that the backend outlives a dialog still in
  // progress.
  std::shared_ptr<DialogBackend> backend = backend_;
  const std::string& label = call.window_label();
  try {
    if (command == "open") {
      // The options are read before the closure is posted, so that a DialogOptionsError is thrown
      // inside this try block. The label, though a reference here, is captured as a copy.
      OpenDialogRequest request = read_open_request(call.args());
      app.run_on_main([app, backend, call, label, request] {
        backend->open(label, request, [app, call, request](std::optional<std::vector<std::string>> paths) {
          // Cancelling and an empty choice look the same to the page: both resolve to null.
          if (!paths || paths->empty()) return void(call.resolve(Json()));
          if (auto* scope = runtime_scope(app)) grant_opened_paths(*scope, request, *paths);
          // The shape follows the request, not the number of paths: one picked file gives ["/a"]
          // when multiple is set and "/a" when it is not.
          if (request.multiple) call.resolve(Json(*paths));
          else call.resolve(Json(paths->front()));
        });
      });
    } else if (command == "save") {
      SaveDialogRequest request = read_save_request(call.args());
      app.run_on_main([app, backend, call, label, request] {
        backend->save(label, request, [app, call](std::optional<std::string> path) {
          if (!path) return void(call.resolve(Json()));
          // The grant comes before the answer because the page may use the path as soon as the
          // call resolves.
          if (auto* scope = runtime_scope(app)) grant_saved_path(*scope, *path);
          call.resolve(Json(*path));
        });
      });
    } else if (command == "ask") {
      AskRequest request = read_ask_request(call.args());
      app.run_on_main([backend, call, label, request] {
        backend->ask(label, request, [call](bool yes) { call.resolve(Json(yes)); });
      });
    } else {
      MessageRequest request = read_message_request(call.args());
      app.run_on_main([backend, call, label, request] {
        backend->message(label, request, [call] { call.resolve(Json()); });
      });
    }
  } catch (const DialogOptionsError& error) {
    call.reject(std::string("invalid args for command `") + command + "`: " + error.what());
  }
  // A rejected call also counts as handled; false is kept for commands this facility does not
  // know.
  return true;
}

}  // namespace vyr::shell
