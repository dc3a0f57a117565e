#include "test_app.hpp"

#include <stdexcept>

#include "commands/handle_invoke.hpp"
#include "lib/update_bridge.hpp"
#include "shell/core/runtime.hpp"

namespace vyr::app::testing {

namespace {

// Lets every call through; the tests call the dispatcher directly anyway.
class OpenGate final : public shell::CallGate {
 public:
  shell::CallVerdict decide(const shell::CallRequest&) const override {
    return {shell::CallVerdict::Kind::route_to_program, {}, {}, {}};
  }
};

shell::ShellContext main_window_context() {
  shell::ShellContext context;
  context.config.product_name = "VYR Studio";
  context.config.version = "0.3.2";
  context.config.identifier = "test.vyr-studio";
  shell::WindowOptions main;
  main.label = "main";
  main.url = "index.html";
  main.title = "VYR Studio 0.3.2";
  main.inner_size = {1280, 800};
  main.min_inner_size = shell::LogicalSize{800, 500};
  context.config.windows.push_back(main);
  context.gate = std::make_shared<OpenGate>();
  return context;
}

}  // namespace

shell::Responder AnswerSlot::responder() {
  return [shared = shared_](shell::InvokeAnswer answer) {
    std::lock_guard lock(shared->mutex);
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

TestApp::TestApp(shell::SetupHook setup) {
  auto backend = std::make_unique<FakeBackend>();
  backend_ = backend.get();
  shell::AppBuilder builder;
  builder.setup(std::move(setup)).invoke_handler(handle_invoke).worker_threads(2);
  auto app = builder.build(main_window_context(), std::move(backend));
  if (!app) throw std::runtime_error("test app: " + app.error());
  built_.emplace(std::move(app.value()));
  handle_ = &built_->handle();
  backend_->host()->loop_ready();
}

Answer TestApp::invoke(const std::string& window, const std::string& command,
                       shell::InvokeBody body) {
  AnswerSlot slot;
  const shell::Invocation call(command, window, window, std::move(body), {}, slot.responder());
  if (!handle_invoke(*handle_, call)) {
    throw std::runtime_error("not an own command: " + command);
  }
  if (!backend_->pump_until([&] { return slot.ready(); })) {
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
  handle_->runtime().events().listen(window, event, shell::EventTarget::webview_window(window), 1);
}

std::vector<DeliveredEvent> TestApp::events_delivered_to(const std::string& window) const {
  std::vector<DeliveredEvent> events;
  for (const auto& delivery : backend_->deliveries()) {
    if (delivery.window_label != window) continue;
    const auto message = shell::Json::parse(delivery.message_json, nullptr, false);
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
