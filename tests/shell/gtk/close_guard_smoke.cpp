// A close request asks the page's before-unload guard first: the first answer "stay" keeps the
// window and its document, the second "leave" closes it and ends the loop.
#include <cstdlib>
#include <iostream>
#include <optional>

#include "shell/core/app_builder.hpp"
#include "shell/gtk/gtk_window.hpp"
#include "tests/shell/gtk/page_file_assets.hpp"

using namespace vyr::shell;
using vyr::shell::testing::OwnCommands;

namespace {

// Shared by the invoke handler, the dialog signal, the timer and the run-event callback. GTK gets
// it as a bare pointer, so it lives in main until the loop has ended.
struct Guard {
  AppHandle* app = nullptr;
  int asked = 0;
  int close_requests = 0;
  bool destroyed = false;
};

gboolean close_again(gpointer data) {
  (void)static_cast<Guard*>(data)->app->request_close("main");
  // Runs once; the timer is not repeated.
  return G_SOURCE_REMOVE;
}

gboolean answer_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
  auto* guard = static_cast<Guard*>(data);
  // FALSE leaves other kinds of dialog to WebKit's own handling.
  if (webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) return FALSE;
  ++guard->asked;
  // The first prompt has asked == 1 and stays, the second has asked == 2 and leaves.
  const bool leave = guard->asked >= 2;
  webkit_script_dialog_confirm_set_confirmed(dialog, leave);  // stay, then leave
  // The next close request comes from the main loop after 200 ms, not from inside the dialog that
  // is still being answered.
  if (!leave) g_timeout_add(200, close_again, guard);
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  ShellContext context;
  context.config.identifier = "org.vyr.shell-close-guard";
  WindowOptions window;
  window.label = "main";
  window.inner_size = {400, 300};
  // With the window at the screen's corner, the click at screen point 200,150 lands in the middle
  // of its 400x300 area.
  window.position = PhysicalPosition{0, 0};
  context.config.windows.push_back(window);
  context.gate = std::make_shared<OwnCommands>();
  context.assets = testing::page_file_assets(argv[1]);

  Guard guard;
  std::optional<AppHandle> app_slot;
  AppBuilder builder;
  builder.invoke_handler([&guard, &app_slot](AppHandle& app, const Invocation& call) {
    // Keeps a copy of the handle, since the timer uses it after this call has returned and the
    // reference may be gone.
    if (!app_slot) app_slot.emplace(app);
    guard.app = &*app_slot;
    if (call.command() == "ready") {
      auto* gtk_window = dynamic_cast<gtk::GtkShellWindow*>(app.get_window("main").get());
      // Connected before the click, which leads to the first close request, so no prompt can
      // appear without a handler.
      g_signal_connect(gtk_window->web_view(), "script-dialog", G_CALLBACK(answer_dialog), &guard);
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
  std::cout << "asked " << guard.asked << ", close requests " << guard.close_requests << ", destroyed "
            << guard.destroyed << "\n";
  // Two requests are expected: one after the page's click and one from the timer. A window
  // destroyed after the first would leave asked at 1.
  return guard.asked == 2 && guard.close_requests == 2 && guard.destroyed ? 0 : 1;
}
