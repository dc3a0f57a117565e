/*
 * Runs the program's setup and command handlers on a fake backend and lets a test act as page,
 * user and main loop. The constructor builds the application and then signals that the loop is
 * ready. Clicks go in through the backend's host, commands directly into `handle_invoke`, and what
 * comes out is read from the record shared with the backend. Answers may come from a worker
 * thread, so each call has a locked slot, and `invoke` pumps the main loop until that slot is
 * filled.
 */
#include "test_app.hpp"

#include <stdexcept>

#include "commands/handle_invoke.hpp"
#include "lib/update_bridge.hpp"
#include "context/app_context.hpp"
#include "shell/core/runtime.hpp"

namespace vyr::app::testing {


shell::Responder AnswerSlot::responder() {
  // The responder holds its own share of the slot's state, so an answer may still arrive after the
  // `AnswerSlot` is gone. `dispatch` depends on this, as it returns without waiting.
  return [shared = shared_](shell::InvokeAnswer answer) {
    std::lock_guard lock(shared->mutex);
    // The first answer stays; a later one is dropped.
    if (!shared->answer) shared->answer = std::move(answer);
  };
}

bool AnswerSlot::ready() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->answer.has_value();
}

std::optional<shell::InvokeAnswer> AnswerSlot::get() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->answer;
}

SetupServices quiet_setup_services() {
  SetupServices services;
  services.later_facilities = [] { return std::vector<std::unique_ptr<shell::Plugin>>{}; };
  services.startup_links = [](shell::AppHandle&) -> std::optional<std::vector<std::string>> {
    return std::nullopt;
  };
  services.startup_update_task = [](shell::AppHandle) {};
  return services;
}

TestApp::TestApp(shell::SetupHook setup)
    : record_(std::make_shared<shell::testing::FakeBackend::Record>()) {
  shell::AppBuilder builder;
  builder.setup(std::move(setup)).invoke_handler(handle_invoke).worker_threads(2);
  auto app = builder.build(context::build_app_context(context::FrontendAssets{}),
                           std::make_unique<shell::testing::FakeBackend>(record_));
  if (!app) throw std::runtime_error("test app: " + app.error());
  built_.emplace(std::move(app.value()));
  // Points into `built_`, so it can be taken only after the application has been moved there.
  handle_ = &built_->handle();
  record_->host->loop_ready();
}

TestApp::~TestApp() {
  // A weak pointer watches the runtime without keeping it alive. It has to be taken while the
  // handle is still valid; after the reset it expires once the last task lets go.
  std::weak_ptr<shell::Runtime> runtime = handle_->runtime().weak_from_this();
  handle_ = nullptr;
  built_.reset();
  // Pumped: a task may wait for work it posted to the main loop before it ends.
  (void)pump_until([&] { return runtime.expired(); });
}

bool TestApp::pump_until(const std::function<bool()>& done) {
  return shell::testing::FakeBackend::pump_until(*record_, done, std::chrono::seconds(20));
}

std::shared_ptr<shell::testing::FakeWindow> TestApp::window(const std::string& label) const {
  const auto it = record_->windows.find(label);
  return it == record_->windows.end() ? nullptr : it->second;
}

const shell::Menu* TestApp::menu() const { return record_->menu ? &*record_->menu : nullptr; }

void TestApp::click(const std::string& id) { record_->host->menu_event(id); }

Answer TestApp::invoke(const std::string& window, const std::string& command,
                       shell::InvokeBody body) {
  AnswerSlot slot;
  const shell::Invocation call(command, window, window, std::move(body), {}, slot.responder());
  // An unknown command or a missing answer becomes an exception, so the test fails there instead
  // of reading an empty slot.
  if (!handle_invoke(*handle_, call)) {
    throw std::runtime_error("not an own command: " + command);
  }
  if (!pump_until([&] { return slot.ready(); })) {
    throw std::runtime_error("no answer from " + command);
  }
  const auto answer = slot.get();
  return {answer->ok, answer->payload};
}

bool TestApp::dispatch(const std::string& window, const std::string& command,
                       shell::InvokeBody body) {
  AnswerSlot slot;
  const shell::Invocation call(command, window, window, std::move(body), {}, slot.responder());
  return handle_invoke(*handle_, call);
}

void TestApp::listen_in(const std::string& window, const std::string& event) {
  (void)handle_->runtime().events().listen(window, event, shell::EventTarget::webview_window(window), 1);
}

std::vector<DeliveredEvent> TestApp::events_delivered_to(const std::string& window) const {
  std::vector<DeliveredEvent> events;
  std::vector<shell::testing::Delivery> deliveries;
  {
    // The lock covers only the copy; parsing is done on the copy, so a worker delivering a message
    // meanwhile is not held up.
    std::lock_guard lock(record_->mutex);
    deliveries = record_->deliveries;
  }
  for (const auto& delivery : deliveries) {
    if (delivery.window_label != window) continue;
    // With exceptions turned off, malformed text gives a discarded value, which is no object and
    // is skipped on the next line.
    const auto message = shell::Json::parse(delivery.message, nullptr, false);
    if (!message.is_object() || message.value("kind", "") != "event") continue;
    const auto& event = message["event"];
    events.push_back({event.value("event", ""), event.value("payload", shell::Json())});
  }
  return events;
}

void TestApp::open_window(const std::string& label) {
  shell::WindowOptions options;
  options.label = label;
  auto window = handle_->create_window(options);
  if (!window) throw std::runtime_error("test app: " + window.error());
}

}  // namespace vyr::app::testing
