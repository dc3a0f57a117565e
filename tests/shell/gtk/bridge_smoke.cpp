// A real window under X: the embedded page talks to native code through the bridge and
// receives an event; the program exits 0 only when every check on the page passed.
#include <cstdlib>
#include <iostream>
#include <thread>

#include "shell/core/app_builder.hpp"
#include "shell/core/command_args.hpp"
#include "shell/core/runtime.hpp"
#include "shell/facilities/app/app_facility.hpp"
#include "shell/facilities/event/event_facility.hpp"
#include "shell/facilities/window/window_facility.hpp"
#include "tests/shell/gtk/page_file_assets.hpp"

using namespace vyr::shell;

namespace {

// Local pages may call the app, window position and event commands and every own command.
class SmokeGate final : public CallGate {
 public:
  // The key is checked before anything else: on a mismatch the verdict goes back as constructed,
  // with no refusal text. Commands without the "plugin:" prefix are the program's own and depend
  // only on the page being local; the rest must also name a granted facility.
  CallVerdict decide(const CallRequest& request) const override {
    CallVerdict verdict;
    if (request.received_invoke_key != request.expected_invoke_key) return verdict;
    const std::string command(request.command);
    if (command.rfind("plugin:", 0) != 0) {
      verdict.kind = request.local_origin ? CallVerdict::Kind::route_to_program : CallVerdict::Kind::refuse;
      verdict.refusal = "Command " + command + " not allowed by ACL";
      return verdict;
    }
    const auto bar = command.find('|');
    // "plugin:window|set_title" has its bar at 13, so six characters from 7 give "window" and the
    // part is "set_title". Without a bar the count is huge and substr stops at the end:
    // "plugin:app" gives "app" and an empty part.
    const std::string facility = command.substr(7, bar - 7);
    const std::string part = bar == std::string::npos ? "" : command.substr(bar + 1);
    // Within the window facility "maximize" alone is refused, so a page can meet a refusal inside
    // a facility it may otherwise call.
    const bool granted = request.local_origin &&
                         (facility == "app" || facility == "event" ||
                          (facility == "window" && part != "maximize"));
    if (!granted) {
      verdict.kind = CallVerdict::Kind::refuse;
      verdict.refusal = "Command " + command + " not allowed by ACL";
      return verdict;
    }
    verdict.kind = CallVerdict::Kind::route_to_facility;
    verdict.facility = facility;
    verdict.command = part;
    return verdict;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: bridge_smoke <smoke_page.html>\n";
    return 2;
  }
  // Milliseconds the window stays up after the page reports; unset or non-numeric text gives 0.
  const int hold_ms = std::getenv("VYR_SMOKE_HOLD_MS") ? std::atoi(std::getenv("VYR_SMOKE_HOLD_MS")) : 0;
  ShellContext context;
  context.config.product_name = "Shell Smoke";
  context.config.version = "9.8.7";
  context.config.identifier = "org.vyr.shell-smoke";
  WindowOptions main_window;
  main_window.label = "main";
  main_window.title = "Shell smoke";
  main_window.inner_size = {900, 560};
  main_window.min_inner_size = LogicalSize{400, 300};
  context.config.windows.push_back(main_window);
  context.gate = std::make_shared<SmokeGate>();
  context.assets = testing::page_file_assets(argv[1]);

  // Stays -1 until the page sends "done", so a loop that ends without a report exits with 1, not
  // 0. The handler holds this and the held events by reference, so both must outlive the run.
  int failures = -1;
  // Event texts taken for a page and held back, as if still queued when the page reloads.
  std::vector<std::string> held_events;
  AppBuilder builder;
  builder.core_plugin(make_event_facility()).core_plugin(make_window_facility()).core_plugin(make_app_facility());
  builder.setup([](AppHandle& app) -> Result<void> {
    Menu menu;
    auto item = make_menu_item("smoke-item", "Smoke &Item", true, std::string("CmdOrCtrl+Shift+S"));
    // An item that cannot be made ends the setup with its error, before any menu is installed.
    if (!item) return make_error(item.error());
    menu.submenus.push_back(make_submenu("&File", true, {item.value(), make_separator(),
                                                         make_predefined(PredefinedKind::Quit, "Quit Smoke")}));
    menu.submenus.push_back(make_submenu("Edit", true, {make_predefined(PredefinedKind::Undo),
                                                        make_predefined(PredefinedKind::Copy)}));
    return app.set_app_menu(menu);
  });
  // Returning true means the command was taken here; an unknown name returns false with the call
  // left unanswered.
  builder.invoke_handler([&failures, &held_events, hold_ms](AppHandle& app, const Invocation& call) {
    const std::string& name = call.command();
    if (name == "ping") {
      auto n = required_number(call, "n");
      if (!n) call.reject(n.error());
      else call.resolve(n.value() + 1);
    } else if (name == "echo_bytes") {
      call.resolve(Json{{"bytes", call.bytes()}, {"path", call.header("Path").value_or("")}});
    } else if (name == "invoke_key") {
      // Lets the page post the very messages its page script would, to compare the refusals
      // of both sides; no page of the program ever learns the key.
      call.resolve(app.runtime().invoke_key());
    } else if (name == "slow") {
      // The task holds its own copy of the call, because it answers after this handler has
      // returned.
      app.spawn_task([call] { call.resolve("from worker"); });
    } else if (name == "send_hello") {
      (void)app.emit_to_window("main", "smoke:hello", "hi there");
      call.resolve(nullptr);
    } else if (name == "hold_event") {
      const std::string event = call.args().value("event", "");
      // Message texts are built for the listeners registered now, but nothing is sent. The answer
      // is the number held in total, so a second hold before a release adds to the first.
      for (const auto& delivery : app.runtime().events().to_target(event, EventTarget::webview_window("main"))) {
        held_events.push_back(event_message(delivery, event, "held back"));
      }
      call.resolve(held_events.size());
    } else if (name == "release_held_events") {
      // The stored texts go straight to the backend without asking the event registry again, so a
      // listener that has gone since is still addressed.
      for (const auto& text : held_events) app.runtime().backend().deliver("main", text);
      held_events.clear();
      call.resolve(nullptr);
    } else if (name == "done") {
      // Stored before the exit task is started, since the result printed after the loop is read
      // from it. An absent list counts as empty.
      failures = static_cast<int>(call.args().value("failures", Json::array()).size());
      for (const auto& failure : call.args().value("failures", Json::array())) {
        std::cerr << "page check failed: " << failure.dump() << "\n";
      }
      call.resolve(nullptr);
      // The wait sits in a task so that the handler returns at once and the window stays live
      // while it is held open.
      app.spawn_task([app, hold_ms] {
        std::this_thread::sleep_for(std::chrono::milliseconds(hold_ms));
        // This code only ends the loop; the process result comes from the failure count at the end
        // of main.
        app.exit(0);
      });
    } else {
      return false;
    }
    return true;
  });
  auto app = builder.build(std::move(context), make_platform_backend());
  if (!app) {
    std::cerr << "build failed: " << app.error() << "\n";
    return 1;
  }
  app.value().run_until_exit(nullptr);
  std::cout << "page failures: " << failures << "\n";
  return failures == 0 ? 0 : 1;
}
