// A close request asks the page's before-unload guard first, and the guard's question goes
// through the dialog facility: its first answer "keep" (given at once, inside WebKit's call)
// keeps the window and its document, the second "leave" closes it and ends the loop.
#include <cstdlib>
#include <iostream>
#include <optional>

#include <glib.h>

#include "shell/core/app_builder.hpp"
#include "shell/facilities/dialog/dialog_plugin.hpp"
#include "tests/shell/gtk/page_file_assets.hpp"

using namespace vyr::shell;
using vyr::shell::testing::OwnCommands;

namespace {

struct Guard {
  AppHandle* app = nullptr;
  int asked = 0;
  int close_requests = 0;
  bool destroyed = false;
  std::string question;
};

gboolean close_again(gpointer data) {
  (void)static_cast<Guard*>(data)->app->request_close("main");
  // Runs once; the timer is not repeated.
  return G_SOURCE_REMOVE;
}

// Keeps the window the first time, lets it go the second.
struct AnsweringBackend final : DialogBackend {
  explicit AnsweringBackend(Guard& guard_in) : guard(guard_in) {}
  void open(const std::string&, const OpenDialogRequest&, PathsAnswer answer) override { answer(std::nullopt); }
  void save(const std::string&, const SaveDialogRequest&, PathAnswer answer) override { answer(std::nullopt); }
  void message(const std::string&, const MessageRequest&, MessageAnswer answer) override { answer(); }
  void ask(const std::string& window, const AskRequest& request, AskAnswer answer) override {
    ++guard.asked;
    guard.question = window + ": " + request.title + " / " + request.message;
    const bool leave = guard.asked >= 2;
    answer(leave);
    if (!leave) g_timeout_add(200, close_again, &guard);
  }
  Guard& guard;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  ShellContext context;
  context.config.identifier = "org.vyr.shell-close-guard";
  WindowOptions window;
  window.label = "main";
  window.inner_size = {400, 300};
  window.position = PhysicalPosition{0, 0};
  context.config.windows.push_back(window);
  context.gate = std::make_shared<OwnCommands>();
  context.assets = testing::page_file_assets(argv[1]);

  Guard guard;
  std::optional<AppHandle> app_slot;
  AskRequest leave_question;
  leave_question.title = "Close guard";
  leave_question.message = "Unsaved work will be lost.";
  leave_question.default_yes = false;
  AppBuilder builder;
  builder.plugin(std::make_unique<DialogPlugin>(
      [&guard](AppHandle&) { return std::make_shared<AnsweringBackend>(guard); }, leave_question));
  builder.invoke_handler([&guard, &app_slot](AppHandle& app, const Invocation& call) {
    if (!app_slot) app_slot.emplace(app);
    guard.app = &*app_slot;
    if (call.command() == "ready") {
      // A real click gives the page the user activation a before-unload prompt needs.
      std::system("xdotool mousemove 200 150 click 1");
    } else if (call.command() == "clicked") {
      (void)app.request_close("main");
    } else {
      return false;
    }
    call.resolve(nullptr);
    return true;
  });
  auto app = builder.build(std::move(context), make_platform_backend());
  if (!app) return 1;

  app.value().run_until_exit([&guard](AppHandle&, const RunEvent& event) {
    if (const auto* window_event = std::get_if<WindowEvent>(&event)) {
      if (std::holds_alternative<WindowCloseRequested>(window_event->kind)) ++guard.close_requests;
      if (std::holds_alternative<WindowDestroyed>(window_event->kind)) guard.destroyed = true;
    }
  });
  std::cout << "asked " << guard.asked << " (" << guard.question << "), close requests " << guard.close_requests
            << ", destroyed " << guard.destroyed << "\n";
  return guard.asked == 2 && guard.question == "main: Close guard / Unsaved work will be lost." &&
                 guard.close_requests == 2 && guard.destroyed
             ? 0
             : 1;
}
